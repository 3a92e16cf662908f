/*
 * Checks the processor's audio path through ProcessorHarness. Each test sets parameters, sometimes
 * prepares the harness so the gains start at their values, and renders a buffer in place,
 * sometimes in given block sizes. It then checks samples against a formula or a second render, or
 * reads the processor's meters, gain reduction, input FIFO or latency. The comparisons between
 * renders rely on noise being repeatable for a given seed, and on each render using a fresh
 * harness.
 */
#include "MessageLoop.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using kelvo::test::expectIdentical;
using kelvo::test::makeSignal;
using kelvo::test::makeSquarePattern;
using kelvo::test::ProcessorHarness;
using kelvo::test::toDecibels;

// Uniform noise in [-amplitude, amplitude), drawn from a fixed seed, so calls with the same
// arguments give the same buffer.
juce::AudioBuffer<float> noise (int numSamples, float amplitude, int seed = 1)
{
    juce::Random random (seed);
    return makeSignal (numSamples, [&] (int, int) { return amplitude * (2.0f * random.nextFloat() - 1.0f); });
}

/** Settings that keep a stage compressing hard, in "Log". */
void compressHard (ProcessorHarness& harness, const juce::String& section)
{
    // A low threshold and high ratio keep a stage reducing at the levels used here. The section
    // string lets the same settings go to "stereo", "mid" and "side".
    harness.set (section + "Threshold", -30.0f);
    harness.set (section + "Ratio", 8.0f);
    harness.set (section + "Knee", 2.0f);
    harness.set (section + "Attack", 2.0f);
    harness.set (section + "Release", 40.0f);
    harness.set (section + "Sidechain", 120.0f);
}

TEST (BlockRoad, DefaultSettingsReturnTheInputUnchanged)
{
    // Ratio 1, knee 0, "Log", 0 dB gains: not a single bit may change, at any level.
    for (float amplitude : { 0.001f, 0.5f, 1.0f, 3.0f })
    {
        // A fresh harness for each amplitude, so no state carries over. The 3.0 row goes above
        // full scale and must still pass unchanged.
        ProcessorHarness harness;
        const auto input = noise (5000, amplitude);
        auto output = input;
        // Mixed block sizes, including a single sample, so that block boundaries cannot alter any
        // bit either.
        harness.render (output, { 512, 100, 1, 333 });
        expectIdentical (output, input, "default settings");
    }
}

TEST (BlockRoad, SteadyReductionMatchesTheStaticCurveInLogMode)
{
    ProcessorHarness harness;
    harness.set ("stereoThreshold", -20.0f);
    harness.set ("stereoRatio", 4.0f);
    harness.set ("stereoAttack", 1.0f);
    harness.set ("stereoRelease", 50.0f);

    // Input at -10 dB against a -20 dB threshold is 10 dB over. At 4:1 the output is 2.5 dB over,
    // so the reduction is 10 - 2.5 = 7.5 dB.
    const auto amplitude = std::pow (10.0f, -10.0f / 20.0f);
    auto signal = makeSquarePattern (48000, amplitude);
    harness.render (signal);

    // RMS of the second half only (samples 24000 to 47999), after the attack has settled. It is
    // taken relative to the input amplitude.
    const auto level = signal.getRMSLevel (0, 24000, 24000);
    EXPECT_NEAR (toDecibels (level / amplitude), -7.5, 0.05);
    EXPECT_NEAR (harness.processor.gainReductionDb.get(), -7.5f, 0.05f);
}

TEST (BlockRoad, GainReductionRestsAtZeroInBothModes)
{
    for (int curve : { 0, 1 })
    {
        ProcessorHarness harness;
        harness.set ("curve", static_cast<float> (curve));
        // "Lin" starts a prepared stage 1 dB high and lets it settle with the attack time; a
        // single-precision one-pole stops a hair short of its target (about 1e-4 dB).
        auto signal = noise (3 * 48000, 0.1f);
        harness.render (signal);
        // The 1e-3 dB tolerance covers the roughly 1e-4 dB left by "Lin".
        EXPECT_NEAR (harness.processor.gainReductionDb.get(), 0.0f, 1.0e-3f) << "curve " << curve;
    }
}

TEST (BlockRoad, GainChangesRampPerSampleOverTwoMilliseconds)
{
    for (int blockSize : { 16, 64, 512 })
    {
        ProcessorHarness harness;
        // A first render at the default gain, so that the gain change below ramps from 1.
        auto warmUp = makeSignal (512, [] (int, int) { return 0.25f; });
        harness.render (warmUp);

        harness.set ("inGain", 2.0f);
        auto signal = makeSignal (512, [] (int, int) { return 0.25f; });
        harness.render (signal, { blockSize });

        // floor(0.002 x 48000) = 96 steps of (2 - 1) / 96.
        for (int i = 0; i < 200; ++i)
        {
            // For example, sample 0 is 1 + 1/96, sample 47 is 1.5, and sample 95 reaches 2. The
            // same must hold whether the ramp crosses block boundaries at 16 or 64 or not at all.
            const auto expectedGain = i < 96 ? 1.0f + static_cast<float> (i + 1) / 96.0f : 2.0f;
            ASSERT_NEAR (signal.getSample (0, i) / 0.25f, expectedGain, 1.0e-5f) << "block " << blockSize << " sample " << i;
        }
    }
}

TEST (BlockRoad, OutputGainRampsToo)
{
    ProcessorHarness harness;
    harness.set ("outGain", 0.5f);
    auto signal = makeSignal (200, [] (int, int) { return 1.0f; });
    // Blocks of 7 do not divide the 96-step ramp, so the ramp carries across block ends.
    harness.render (signal, { 7 });

    // Falling from 1 towards 0.5, sample 0 is 1 - 0.5/96 and sample 47 is 1 - 48 × 0.5/96 = 0.75.
    // Sample 150 is past the ramp.
    EXPECT_NEAR (signal.getSample (1, 0), 1.0f - 0.5f / 96.0f, 1.0e-5f);
    EXPECT_NEAR (signal.getSample (1, 47), 0.75f, 1.0e-5f);
    EXPECT_FLOAT_EQ (signal.getSample (1, 150), 0.5f);
}

TEST (BlockRoad, MetersShowTheRmsAfterEachGain)
{
    ProcessorHarness harness;
    harness.set ("inGain", 2.0f);
    harness.set ("outGain", 0.5f);
    harness.prepare(); // start the gains at their values, without a ramp

    auto signal = makeSignal (512, [] (int channel, int i) { return channel == 0 ? 0.25f : (i % 2 == 0 ? 0.1f : -0.1f); });
    harness.render (signal);

    // Left is a constant 0.25 and right ±0.1, with RMS 0.1. Doubled by inGain, the input meters
    // read 0.5 and 0.2; halved again by outGain, the outputs read 0.25 and 0.1.
    EXPECT_FLOAT_EQ (harness.processor.inputLevelLeft.get(), 0.5f);
    EXPECT_FLOAT_EQ (harness.processor.inputLevelRight.get(), 0.2f);
    EXPECT_FLOAT_EQ (harness.processor.outputLevelLeft.get(), 0.25f);
    EXPECT_FLOAT_EQ (harness.processor.outputLevelRight.get(), 0.1f);
}

TEST (BlockRoad, EmptyBlockZeroesTheMetersAndRepeatsTheGainReduction)
{
    ProcessorHarness harness;
    compressHard (harness, "stereo");
    auto signal = makeSquarePattern (4800, 0.5f);
    harness.render (signal);
    const auto reduction = harness.processor.gainReductionDb.get();
    // The number of entries waiting in the FIFO, recorded so that the empty block can be shown to
    // add none.
    const auto waitingBlocks = harness.processor.inputFifo.getNumReady();
    ASSERT_LT (reduction, -1.0f);

    // Two channels and zero samples.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    harness.processor.processBlock (empty, midi);

    EXPECT_EQ (harness.processor.inputLevelLeft.get(), 0.0f);
    EXPECT_EQ (harness.processor.inputLevelRight.get(), 0.0f);
    EXPECT_EQ (harness.processor.outputLevelLeft.get(), 0.0f);
    EXPECT_EQ (harness.processor.outputLevelRight.get(), 0.0f);
    EXPECT_EQ (harness.processor.gainReductionDb.get(), reduction);
    EXPECT_EQ (harness.processor.inputFifo.getNumReady(), waitingBlocks);
}

// `oversampling` is the parameter's choice index, with 0 for none. `blockSizes` are the cuts for
// the second render.
struct PartitionCase
{
    const char* description;
    int oversampling;
    bool midSide;
    std::vector<int> blockSizes;
};

std::ostream& operator<< (std::ostream& os, const PartitionCase& c)
{
    return os << c.description;
}

class BlockPartition : public ::testing::TestWithParam<PartitionCase>
{
};

TEST_P (BlockPartition, OutputDoesNotDependOnHowTheHostCutsTheBlocks)
{
    const auto& c = GetParam();
    auto renderWith = [&] (const std::vector<int>& sizes)
    {
        // 256 is the prepared block size, so cases with larger blocks go over it.
        ProcessorHarness harness (48000.0, 256);
        harness.set ("oversampling", static_cast<float> (c.oversampling));
        harness.set ("midSideMode", c.midSide ? 1.0f : 0.0f);
        harness.set ("inGain", 1.5f);
        compressHard (harness, "stereo");
        compressHard (harness, "mid");
        compressHard (harness, "side");
        harness.prepare();

        auto signal = noise (6000, 0.8f, 5);
        harness.render (signal, sizes);
        return signal;
    };

    // The reference uses uniform blocks of the prepared size. Both renders share every setting and
    // the same noise; only the cuts differ, so the samples must agree to within 1e-6.
    const auto reference = renderWith ({ 256 });
    const auto output = renderWith (c.blockSizes);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < reference.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (channel, i), reference.getSample (channel, i), 1.0e-6f)
                << c << " channel " << channel << " sample " << i;
}

// The cases cover single samples, empty blocks, blocks over 256, and oversampling choices 0, 1 and
// 3, in both modes.
INSTANTIATE_TEST_SUITE_P (
    BlockRoad, BlockPartition,
    ::testing::Values (PartitionCase { "single samples", 0, false, { 1 } },
                       PartitionCase { "varying sizes with empty blocks", 0, true, { 0, 13, 256, 1, 0, 100 } },
                       PartitionCase { "longer than the maximum", 0, false, { 1000, 3000 } },
                       PartitionCase { "longer than the maximum at 2x", 1, true, { 700, 5 } },
                       PartitionCase { "varying sizes at 8x", 3, false, { 1, 255, 256, 77 } },
                       PartitionCase { "longer than the maximum at 8x", 3, true, { 2048 } }));

/** Milliseconds until the output of a 1 kHz tone, compressed from silence, has moved 63.2% of
    the way (in dB) to its final reduction. */
double attackCrossingMs (int oversamplingChoice, float attackMs, bool squarePattern)
{
    ProcessorHarness harness;
    harness.set ("oversampling", static_cast<float> (oversamplingChoice));
    harness.set ("stereoThreshold", -40.0f);
    // A -40 dB threshold and ratio 31 give a large reduction to time. A 1000 ms release keeps it
    // from easing back during the measurement.
    harness.set ("stereoRatio", 31.0f);
    harness.set ("stereoAttack", attackMs);
    harness.set ("stereoRelease", 1000.0f);
    harness.prepare();

    // Silence first, so the compression starts from no reduction.
    auto silence = makeSignal (4800, [] (int, int) { return 0.0f; });
    harness.render (silence);

    constexpr float amplitude = 0.5f;
    constexpr int window = 48; // one period of the tone
    auto signal = squarePattern ? makeSquarePattern (9600, amplitude)
                                : makeSignal (9600, [] (int, int i)
                                              { return amplitude * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (i) / 48.0f); });
    harness.render (signal);

    // Window RMS in dB relative to the input's own RMS, which is the amplitude for the square and
    // amplitude/√2 for the sine. So 0 dB means no reduction.
    auto levelDbAt = [&] (int start)
    { return toDecibels (signal.getRMSLevel (0, start, window) / (squarePattern ? amplitude : amplitude / std::sqrt (2.0f))); };

    const auto finalDb = levelDbAt (9600 - window);

    // Scans in steps of 4. A final level of -30 dB, for example, is crossed at -18.96 dB. The time
    // reported is the window's centre, (i + 24) samples, in milliseconds. If the level never
    // crosses, the function returns -1.
    for (int i = 0; i + window <= signal.getNumSamples(); i += 4)
        if (levelDbAt (i) <= 0.632 * finalDb)
            return 1000.0 * (i + window / 2) / harness.sampleRate;

    return -1.0;
}

TEST (BlockRoad, AttackTakesItsTimeAtTheHostRate)
{
    // In "Log" the reduction in dB rises as 1 - e^(-t / attack). A square pattern keeps the
    // detector's level constant, so the output shows that exactly.
    EXPECT_NEAR (attackCrossingMs (0, 10.0f, true), 10.0, 0.6);
    // With an exponential rise, 63.2% is reached after one time constant, which equals the attack
    // setting.
    EXPECT_NEAR (attackCrossingMs (0, 40.0f, true), 40.0, 0.6);
}

TEST (BlockRoad, AttackTakesTheSameTimeAtEveryOversamplingFactor)
{
    // A pure tone survives oversampling unchanged, so its compression must take the same time
    // at every factor; stages designed for the host rate would be 2, 4 or 8 times too fast.
    for (float attackMs : { 5.0f, 20.0f })
    {
        const auto atHostRate = attackCrossingMs (0, attackMs, false);
        ASSERT_GT (atHostRate, 0.0);

        // Each oversampled run must land within 12% of the host-rate time.
        for (int choice : { 1, 2, 3 })
            EXPECT_NEAR (attackCrossingMs (choice, attackMs, false), atHostRate, 0.12 * atHostRate)
                << "attack " << attackMs << " ms, oversampling choice " << choice;
    }
}

TEST (BlockRoad, NonFiniteInputIsSilencedAndLeavesNothingBroken)
{
    auto renderWith = [] (float badValue, bool burst)
    {
        ProcessorHarness harness;
        harness.set ("oversampling", 2.0f);
        compressHard (harness, "stereo");
        harness.prepare();

        auto signal = noise (9600, 0.5f, 9);

        // Samples 2000 to 2099 on both channels become the bad value. In the reference they become
        // zeros instead.
        for (int i = 2000; i < 2100; ++i)
            for (int channel = 0; channel < 2; ++channel)
                signal.setSample (channel, i, burst ? badValue : 0.0f);

        harness.render (signal);
        return signal;
    };

    const auto reference = renderWith (0.0f, false);

    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity() })
    {
        // Bit equality with the zero burst means each non-finite sample leaves the output,
        // detector and oversampler exactly as a zero would, before and after the burst.
        const auto output = renderWith (bad, true);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), reference.getSample (channel, i)) << bad << " at " << i;
    }
}

TEST (BlockRoad, UnpreparedProcessorLeavesAudioAlone)
{
    // Never prepared, so processBlock runs before any prepareToPlay.
    PluginProcessor processor;
    auto signal = noise (64, 0.5f);
    const auto original = signal;
    juce::MidiBuffer midi;
    processor.processBlock (signal, midi);
    expectIdentical (signal, original, "unprepared");
}

TEST (BlockRoad, ReportsTheOversamplersLatencyOnceItIsKnown)
{
    for (int choice : { 0, 1, 2, 3 })
    {
        ProcessorHarness harness;
        harness.set ("oversampling", static_cast<float> (choice));
        harness.prepare(); // on the message thread: reports at once

        // A JUCE oversampler built with the same settings the test expects: 2 channels, `choice`
        // stages, half-band polyphase IIR, maximum quality and integer latency. Its rounded
        // latency is the number to match.
        juce::dsp::Oversampling<float> reference (2, static_cast<size_t> (choice),
                                                  juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
        reference.initProcessing (512);
        EXPECT_EQ (harness.processor.getLatencySamples(), juce::roundToInt (reference.getLatencyInSamples())) << choice;
    }
}

TEST (BlockRoad, LatencyFollowsTheChoiceFromTheMessageThread)
{
    ProcessorHarness harness;
    // The default choice reports no latency.
    EXPECT_EQ (harness.processor.getLatencySamples(), 0);
    harness.set ("oversampling", 3.0f);

    // The host must only hear of it from the message thread, where a timer picks it up.
    kelvo::test::runMessageLoopUntil ([&] { return harness.processor.getLatencySamples() != 0; });

    EXPECT_GT (harness.processor.getLatencySamples(), 0);
}

/** The "midSideProcess" switch chooses which stage's gain reduction is shown, mid or side, and
    nothing else: whatever the mode, the audio must not change by a single bit. */
class ShownStageSwitch : public ::testing::TestWithParam<bool>
{
};

TEST_P (ShownStageSwitch, ChangesTheShownGainReductionAndNotOneSample)
{
    const auto midSide = GetParam();
    const auto input = noise (8192, 0.7f, 5);

    struct Run
    {
        juce::AudioBuffer<float> output;
        float gainReductionDb;
    };

    const auto run = [&] (bool showSide)
    {
        ProcessorHarness harness;

        // The three stages compress differently, so that the shown stage is told by its value.
        compressHard (harness, "stereo");
        compressHard (harness, "mid");
        compressHard (harness, "side");
        // The side stage gets its own threshold, so its reduction can be told apart from the mid
        // stage's.
        harness.set ("sideThreshold", -12.0f);
        harness.set ("midSideMode", midSide ? 1.0f : 0.0f);
        harness.set ("midSideProcess", showSide ? 1.0f : 0.0f);
        harness.prepare();

        Run result { input, 0.0f };
        harness.render (result.output, { 512, 100, 333 });
        result.gainReductionDb = harness.processor.gainReductionDb.get();
        return result;
    };

    const auto mid = run (false);
    const auto side = run (true);

    // The switch must not change a single sample in either mode.
    expectIdentical (side.output, mid.output, midSide ? "mid/side" : "stereo");

    // In mid/side mode the switch picks which stage's reduction is shown, so the two values
    // differ. In stereo mode it has nothing to pick, so they are equal.
    if (midSide)
        EXPECT_NE (side.gainReductionDb, mid.gainReductionDb);
    else
        EXPECT_EQ (side.gainReductionDb, mid.gainReductionDb);
}

// Names the two cases "MidSide" and "Stereo".
INSTANTIATE_TEST_SUITE_P (BlockRoad, ShownStageSwitch, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& midSide)
                          { return std::string (midSide.param ? "MidSide" : "Stereo"); });
} // namespace
