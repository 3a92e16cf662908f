// The analyser's pipeline: frames of levels with their rise and fall limits, traces on the
// logarithmic frequency axis, the queues between the stages, and the sliding window that the
// audio blocks pass through.

#include "editor/AnalyzerPathGenerator.h"
#include "editor/FFTDataGenerator.h"
#include "editor/Fifo.h"
#include "editor/PathProducer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <thread>
#include <vector>

namespace kelvo::test
{
namespace
{
    constexpr int fftSize = 2048;
    constexpr float floorDb = -48.0f;
    constexpr float rate48k = 48000.0f;

    /** A sine of `amplitude` at the centre of transform bin `bin`: at full scale its bin reads
        0 dB. */
    void fillWithBinSine (float* samples, int numSamples, int bin, float amplitude)
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * bin * i / fftSize));
    }

    juce::AudioBuffer<float> binSine (int bin, float amplitude = 1.0f)
    {
        juce::AudioBuffer<float> buffer (1, fftSize);
        fillWithBinSine (buffer.getWritePointer (0), fftSize, bin, amplitude);
        return buffer;
    }

    juce::AudioBuffer<float> silence (int numSamples = fftSize)
    {
        juce::AudioBuffer<float> buffer (1, numSamples);
        buffer.clear();
        return buffer;
    }

    struct FrameSource
    {
        FrameSource() { generator.changeOrder (FFTOrder::Order2048); }

        /** Makes one frame of `audio` and takes it out again. */
        std::vector<float> frameOf (const juce::AudioBuffer<float>& audio)
        {
            generator.produceFFTDataForRendering (audio, floorDb);
            std::vector<float> frame;
            EXPECT_TRUE (generator.pullFrame (frame));
            return frame;
        }

        FFTDataGenerator<std::vector<float>> generator;
    };

    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;

        for (juce::Path::Iterator it (path); it.next();)
            points.emplace_back (it.x1, it.y1);

        return points;
    }

    /** The trace of one frame in `area`, as points (bin 0, then bins 1, 3, 5, ...). */
    std::vector<juce::Point<float>> traceOf (const std::vector<float>& frame, juce::Rectangle<float> area, float binWidth)
    {
        AnalyzerPathGenerator<juce::Path> generator;
        generator.generatePath (frame, area, fftSize, binWidth, floorDb);
        juce::Path path;
        EXPECT_TRUE (generator.pullPath (path));
        return pointsOf (path);
    }

    std::vector<float> frameAt (float level) { return std::vector<float> (2 * fftSize, level); }

    /** The point of odd bin `bin` in a trace. */
    juce::Point<float> pointOfBin (const std::vector<juce::Point<float>>& trace, int bin)
    {
        return trace.at (static_cast<size_t> ((bin + 1) / 2));
    }
} // namespace

TEST (FFTDataGenerator, SteadyFullScaleBinRisesBy3Point5AndFallsBy0Point15PerFrame)
{
    FrameSource source;
    const auto tone = binSine (100);

    struct Checkpoint
    {
        int frame;
        float level;
    };

    // From the starting -48 dB: -48 + 13 x 3.5 = -2.5, then limited by the bin's own 0 dB.
    int made = 0;

    for (const auto& [frame, level] : { Checkpoint { 1, -44.5f }, Checkpoint { 2, -41.0f }, Checkpoint { 13, -2.5f },
                                        Checkpoint { 14, 0.0f }, Checkpoint { 20, 0.0f } })
    {
        std::vector<float> latest;

        for (; made < frame; ++made)
            latest = source.frameOf (tone);

        EXPECT_NEAR (latest[100], level, 0.01f) << "frame " << frame;
        EXPECT_FLOAT_EQ (latest[300], floorDb) << "a distant bin, frame " << frame;
    }

    // Then silence: 0.15 dB per frame, 320 frames down to the floor, and no further.
    const auto quiet = silence();
    std::vector<float> latest;

    for (int frame = 1; frame <= 400; ++frame)
    {
        latest = source.frameOf (quiet);

        if (frame == 1 || frame == 100 || frame == 319)
        {
            EXPECT_NEAR (latest[100], -0.15f * static_cast<float> (frame), 0.01f) << "silent frame " << frame;
        }
    }

    EXPECT_FLOAT_EQ (latest[100], floorDb);
}

TEST (FFTDataGenerator, SilenceStaysAtTheFloorInEveryBin)
{
    FrameSource source;
    const auto frame = source.frameOf (silence());

    ASSERT_EQ (frame.size(), static_cast<size_t> (2 * fftSize));
    for (size_t bin = 0; bin < fftSize / 2; ++bin)
        ASSERT_FLOAT_EQ (frame[bin], floorDb) << "bin " << bin;
}

TEST (FFTDataGenerator, FullFrameQueueDropsTheNewFrameButTheLevelsMoveOn)
{
    FFTDataGenerator<std::vector<float>> generator;
    generator.changeOrder (FFTOrder::Order2048);

    for (int frame = 0; frame < 29; ++frame)
        generator.produceFFTDataForRendering (silence(), floorDb);

    generator.produceFFTDataForRendering (binSine (100), floorDb); // dropped
    EXPECT_EQ (generator.getNumReadyFrames(), 29);

    std::vector<float> frame;
    int pulled = 0;

    while (generator.pullFrame (frame))
    {
        ++pulled;
        EXPECT_FLOAT_EQ (frame[100], floorDb) << "frame " << pulled;
    }

    EXPECT_EQ (pulled, 29);

    // The dropped frame still raised the bin once: the next one is two steps up.
    generator.produceFFTDataForRendering (binSine (100), floorDb);
    ASSERT_TRUE (generator.pullFrame (frame));
    EXPECT_NEAR (frame[100], -41.0f, 0.01f);
}

TEST (Fifo, HoldsTwentyNineItemsInOrderAndLeavesTheDestinationOfAFailedPull)
{
    Fifo<juce::Path> fifo;

    for (int i = 0; i < 30; ++i)
    {
        juce::Path path;
        path.startNewSubPath (static_cast<float> (i), 0.0f);
        EXPECT_EQ (fifo.push (path), i < 29) << "item " << i;
    }

    EXPECT_EQ (fifo.getNumReady(), 29);

    juce::Path path;
    for (int i = 0; i < 29; ++i)
    {
        ASSERT_TRUE (fifo.pull (path));
        EXPECT_FLOAT_EQ (path.getBounds().getX(), static_cast<float> (i));
    }

    EXPECT_FALSE (fifo.pull (path));
    EXPECT_FLOAT_EQ (path.getBounds().getX(), 28.0f);
}

TEST (AnalyzerPathGenerator, FrequenciesLieOnThreeDecadesOfTheAreaWidth)
{
    struct Case
    {
        float sampleRate;
        int bin1X;    // floor (342 x (log10 f - log10 20) / 3)
        int bin1023X;
    };

    const juce::Rectangle<float> area (32.0f, 16.0f, 342.0f, 133.0f);

    // 23.4375 Hz and 23976.5625 Hz at 48 kHz; 21.533 Hz and 22028 Hz at 44.1 kHz; 96 kHz
    // puts the last bin well right of the area.
    for (const auto& row : { Case { 48000.0f, 7, 350 }, Case { 44100.0f, 3, 346 }, Case { 96000.0f, 42, 385 } })
    {
        SCOPED_TRACE (testing::Message() << row.sampleRate << " Hz");
        const auto trace = traceOf (frameAt (floorDb), area, row.sampleRate / static_cast<float> (fftSize));

        ASSERT_EQ (trace.size(), 513u);
        EXPECT_FLOAT_EQ (trace.front().x, 0.0f);
        EXPECT_FLOAT_EQ (pointOfBin (trace, 1).x, static_cast<float> (row.bin1X));
        EXPECT_FLOAT_EQ (pointOfBin (trace, 1023).x, static_cast<float> (row.bin1023X));
    }
}

TEST (AnalyzerPathGenerator, LevelsMapFromTheHeightUpToTheTop)
{
    struct Case
    {
        float level;
        float y; // 133 + (level + 48) x (16 - 133) / 48
    };

    const juce::Rectangle<float> area (32.0f, 16.0f, 342.0f, 133.0f);

    for (const auto& row : { Case { -48.0f, 133.0f }, Case { 0.0f, 16.0f }, Case { -24.0f, 74.5f }, Case { 6.0f, 1.375f } })
    {
        const auto trace = traceOf (frameAt (row.level), area, rate48k / fftSize);

        for (const auto& point : trace)
            ASSERT_FLOAT_EQ (point.y, row.y) << "level " << row.level << " at x " << point.x;
    }
}

TEST (AnalyzerPathGenerator, ZeroWidthPutsEveryPointAtZeroAndUnmappableBinsAreLeftOut)
{
    auto frame = frameAt (floorDb);
    frame[3] = std::numeric_limits<float>::quiet_NaN();

    const auto narrow = traceOf (frame, { 32.0f, 16.0f, 0.0f, 133.0f }, rate48k / fftSize);
    EXPECT_EQ (narrow.size(), 512u);

    for (const auto& point : narrow)
        EXPECT_FLOAT_EQ (point.x, 0.0f);

    // Without a sample rate no bin has a frequency: only bin 0 remains.
    EXPECT_EQ (traceOf (frameAt (floorDb), { 32.0f, 16.0f, 342.0f, 133.0f }, 0.0f).size(), 1u);
}

namespace
{
    /** A producer on its own feed, drawing into an area 480 px high at y 0, where a level d
        lies at y = -10 d. */
    struct ProducerFixture
    {
        explicit ProducerFixture (int blockSize)
        {
            feed.prepare (blockSize);
            stereo.setSize (2, blockSize);
        }

        /** Gives the feed `mono` on both channels. The feed queues a block once the first
            sample after it has come. */
        void send (const juce::AudioBuffer<float>& mono)
        {
            for (int channel = 0; channel < 2; ++channel)
                stereo.copyFrom (channel, 0, mono, 0, 0, mono.getNumSamples());

            feed.update (stereo);
        }

        /** Runs the producer on the blocks queued so far. */
        std::vector<juce::Point<float>> drain()
        {
            producer.process (area, 48000.0);
            return pointsOf (producer.getPath());
        }

        /** Completes the last block sent with one silent sample, then drains. */
        std::vector<juce::Point<float>> finish()
        {
            juce::AudioBuffer<float> nextSample (2, 1);
            nextSample.clear();
            feed.update (nextSample);
            return drain();
        }

        static float levelAt (juce::Point<float> point) { return -point.y / 10.0f; }

        StereoSumFifo<juce::AudioBuffer<float>> feed;
        PathProducer producer { feed };
        juce::AudioBuffer<float> stereo;
        juce::Rectangle<float> area { 0.0f, 0.0f, 342.0f, 480.0f };
    };
} // namespace

TEST (PathProducer, TraceIsEmptyUntilABlockArrivesAndStaysWhenNoneDoes)
{
    ProducerFixture fixture (512);
    EXPECT_TRUE (fixture.drain().empty());

    fixture.send (silence (512));
    const auto first = fixture.finish();
    ASSERT_EQ (first.size(), 513u);

    for (const auto& point : first)
        ASSERT_FLOAT_EQ (point.y, 480.0f) << "silence lies on the floor";

    EXPECT_EQ (fixture.drain(), first);
}

TEST (PathProducer, BlockLongerThanTheWindowContributesItsNewest2048Samples)
{
    ProducerFixture fixture (2 * fftSize);

    juce::AudioBuffer<float> block (1, 2 * fftSize);
    fillWithBinSine (block.getWritePointer (0), fftSize, 101, 1.0f);
    fillWithBinSine (block.getWritePointer (0, fftSize), fftSize, 301, 1.0f);
    fixture.send (block);

    const auto trace = fixture.finish();
    EXPECT_NEAR (ProducerFixture::levelAt (pointOfBin (trace, 301)), -44.5f, 0.01f);
    EXPECT_NEAR (ProducerFixture::levelAt (pointOfBin (trace, 101)), floorDb, 0.01f);
}

TEST (PathProducer, BlockOfTheWindowSizeReplacesTheWholeWindow)
{
    ProducerFixture fixture (fftSize);

    fixture.send (binSine (101));
    fixture.send (binSine (301));
    const auto trace = fixture.finish();

    // Nothing of the first tone is left in the second frame: its bin falls from -44.5 by one step.
    EXPECT_NEAR (ProducerFixture::levelAt (pointOfBin (trace, 101)), -44.65f, 0.01f);
    EXPECT_NEAR (ProducerFixture::levelAt (pointOfBin (trace, 301)), -44.5f, 0.01f);
}

TEST (PathProducer, ShortBlocksSlideThroughAWindowThatStartsSilent)
{
    constexpr int blockSize = 64;
    constexpr int numBlocks = 64;
    ProducerFixture fixture (blockSize);

    juce::AudioBuffer<float> tone (1, blockSize * numBlocks);
    fillWithBinSine (tone.getWritePointer (0), tone.getNumSamples(), 101, 1.0f);

    const auto sendBlock = [&] (int index) {
        juce::AudioBuffer<float> block (1, blockSize);
        block.copyFrom (0, 0, tone, 0, blockSize * index, blockSize);
        fixture.send (block);
    };

    // The first frame holds 64 samples of tone after 1984 of silence, at the window's faint
    // end: far below the floor.
    sendBlock (0);
    sendBlock (1);
    EXPECT_FLOAT_EQ (ProducerFixture::levelAt (pointOfBin (fixture.drain(), 101)), floorDb);

    // One frame per block: the window is full of tone after 32 blocks, and the 32 frames after
    // that bring the bin to its 0 dB. The feed holds at most 29 blocks, so it is drained on the way.
    for (int block = 2; block < numBlocks; ++block)
    {
        sendBlock (block);

        if (block % 16 == 0)
            fixture.drain();
    }

    EXPECT_NEAR (ProducerFixture::levelAt (pointOfBin (fixture.finish(), 101)), 0.0f, 0.01f);
}

TEST (PathProducer, TakesOnlyTheBlocksWaitingWhenItStartsWhileAFasterFeedKeepsFilling)
{
    // An audio thread far faster than real time, as a host rendering offline runs it: the feed
    // is refilled at once after every pull, so a producer that drained it until empty would
    // never return to the message loop.
    ProducerFixture fixture (512);
    juce::AudioBuffer<float> block (2, 512);
    fillWithBinSine (block.getWritePointer (0), 512, 101, 0.5f);
    block.copyFrom (1, 0, block, 0, 0, 512);

    std::atomic<bool> stopFeeding { false };
    std::thread audioThread ([&] {
        while (! stopFeeding.load())
            fixture.feed.update (block);
    });

    while (fixture.feed.getNumReady() < StereoSumFifo<juce::AudioBuffer<float>>::numSlots - 1)
        std::this_thread::yield();

    // The time limit only turns a hang into a failure.
    auto drained = std::async (std::launch::async, [&] { fixture.producer.process (fixture.area, 48000.0); });
    const auto returned = drained.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    stopFeeding.store (true);
    audioThread.join();
    drained.wait();

    EXPECT_TRUE (returned) << "the producer kept draining a feed that never emptied";
    EXPECT_FALSE (fixture.producer.getPath().isEmpty());
}

} // namespace kelvo::test
