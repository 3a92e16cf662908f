// The spectrum analyser's work per display tick at 48 kHz, while it is shown: the audio of one
// 60 Hz tick (800 frames) arrives in host blocks of 64 or 512, the feeds cut it into blocks of
// that size, and the tick transforms every block of both feeds and builds the traces. Painting
// the result is measured apart.
//
// core_share is the time of one tick (or paint) over the 16.7 ms between ticks: the share of one
// core the analyser keeps busy on the message thread (0.05 is 5 %). Pin the run to one core.

#include "editor/Analyzer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace
{
constexpr double analyserRate = 48000.0;
constexpr double ticksPerSecond = 60.0;
constexpr int framesPerTick = static_cast<int> (analyserRate / ticksPerSecond);

/** An analyser at the editor's size on its own two feeds, and a host that feeds them. */
struct AnalyserBench
{
    explicit AnalyserBench (int blockSize) : hostBlock (2, blockSize)
    {
        inputFeed.prepare (blockSize);
        outputFeed.prepare (blockSize);
        analyser.setBounds (0, 0, 406, 155);
        analyser.setVisible (true);
    }

    /** What the audio thread leaves in the feeds during one tick: 800 frames in whole host
        blocks, some ticks one block more than others. */
    void feedOneTick()
    {
        framesDue += framesPerTick;

        while (framesDue >= hostBlock.getNumSamples())
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < hostBlock.getNumSamples(); ++i)
                    hostBlock.setSample (channel, i, 0.5f * (random.nextFloat() - 0.5f));

            inputFeed.update (hostBlock);
            outputFeed.update (hostBlock);
            framesDue -= hostBlock.getNumSamples();
        }
    }

    StereoSumFifo<juce::AudioBuffer<float>> inputFeed;
    StereoSumFifo<juce::AudioBuffer<float>> outputFeed;
    std::atomic<double> sampleRate { analyserRate };
    SpectrumAnalyzer analyser { &inputFeed, &outputFeed, sampleRate, false };
    juce::AudioBuffer<float> hostBlock;
    juce::Random random { 7 };
    int framesDue = 0;
};

/** Times the measured step of each iteration, for a share of the 16.7 ms between ticks. */
class TickClock
{
public:
    template <typename Step>
    void time (Step&& step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        busy += std::chrono::steady_clock::now() - start;
    }

    /** The mean time per iteration over the time between ticks. */
    benchmark::Counter shareOfOneCore() const
    {
        return benchmark::Counter (std::chrono::duration<double> (busy).count() * ticksPerSecond,
                                   benchmark::Counter::kAvgIterations);
    }

private:
    std::chrono::steady_clock::duration busy {};
};

void analyserTick (benchmark::State& state)
{
    AnalyserBench bench (static_cast<int> (state.range (0)));
    TickClock clock;

    for (auto _ : state)
    {
        state.PauseTiming();
        bench.feedOneTick();
        state.ResumeTiming();

        clock.time ([&] { bench.analyser.timerCallback(); });
    }

    if (bench.inputFeed.getNumReady() != 0 || bench.outputFeed.getNumReady() != 0)
        state.SkipWithError ("a tick left blocks in the feeds");

    state.counters["core_share"] = clock.shareOfOneCore();
}

void analyserPaint (benchmark::State& state)
{
    AnalyserBench bench (512);
    TickClock clock;

    // Traces that have risen from the floor, as after a moment of music.
    for (int tick = 0; tick < 30; ++tick)
    {
        bench.feedOneTick();
        bench.analyser.timerCallback();
    }

    juce::Image image (juce::Image::ARGB, 406, 155, true);

    for (auto _ : state)
    {
        clock.time ([&] {
            juce::Graphics g (image);
            bench.analyser.paintEntireComponent (g, true);
        });
        benchmark::ClobberMemory();
    }

    state.counters["core_share"] = clock.shareOfOneCore();
}
} // namespace

BENCHMARK (analyserTick)->ArgName ("block")->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (analyserPaint)->Unit (benchmark::kMicrosecond);
