// The cost of PluginProcessor::processBlock per stereo sample frame, at 48 kHz in blocks of 512,
// while the compressor works: the signal sits well above a -30 dB threshold at ratio 4.
//
// The per_frame column is the time per frame (benchmark prints it with its unit, e.g. "9.8ns");
// Time is the time per block of 512 frames.

#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
constexpr double benchmarkRate = 48000.0;
constexpr int benchmarkBlock = 512;

/** One second of program-like stereo material: a bass line and a chord under a pulsing
    envelope, with a little noise, peaking around -6 dBFS. */
juce::AudioBuffer<float> makeProgram()
{
    const auto numFrames = static_cast<int> (benchmarkRate);
    juce::AudioBuffer<float> program (2, numFrames);
    juce::Random random (2024);
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;

    for (int i = 0; i < numFrames; ++i)
    {
        const auto t = static_cast<double> (i) / benchmarkRate;
        const auto beat = std::fmod (t * 2.0, 1.0);
        const auto envelope = 0.25 + 0.75 * std::exp (-6.0 * beat);
        const auto bass = 0.5 * std::sin (twoPi * 55.0 * t);
        const auto chord = 0.15 * (std::sin (twoPi * 261.6 * t) + std::sin (twoPi * 329.6 * t) + std::sin (twoPi * 392.0 * t));
        const auto noise = 0.02 * (random.nextDouble() - 0.5);
        const auto spread = 0.1 * std::sin (twoPi * 440.0 * t);
        program.setSample (0, i, static_cast<float> (envelope * (bass + chord + spread) + noise));
        program.setSample (1, i, static_cast<float> (envelope * (bass + chord - spread) - noise));
    }

    return program;
}

void setParameter (PluginProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void processBlock (benchmark::State& state, int oversampling, bool midSide)
{
    PluginProcessor processor;

    for (const auto* section : { "stereo", "mid", "side" })
    {
        const juce::String prefix (section);
        setParameter (processor, prefix + "Threshold", -30.0f);
        setParameter (processor, prefix + "Ratio", 4.0f);
        setParameter (processor, prefix + "Attack", 5.0f);
        setParameter (processor, prefix + "Release", 100.0f);
    }

    setParameter (processor, "oversampling", static_cast<float> (oversampling));
    setParameter (processor, "midSideMode", midSide ? 1.0f : 0.0f);

    processor.setRateAndBufferSizeDetails (benchmarkRate, benchmarkBlock);
    processor.prepareToPlay (benchmarkRate, benchmarkBlock);

    const auto program = makeProgram();
    juce::AudioBuffer<float> block (2, benchmarkBlock);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, program, channel, position, benchmarkBlock);

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();

        position += benchmarkBlock;

        if (position + benchmarkBlock > program.getNumSamples())
            position = 0;
    }

    if (processor.gainReductionDb.get() > -1.0f)
        state.SkipWithError ("the compressor did not compress");

    state.counters["per_frame"] = benchmark::Counter (benchmarkBlock, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE (processBlock, StereoLinkedOff, 0, false);
BENCHMARK_CAPTURE (processBlock, MidSideOff, 0, true);
BENCHMARK_CAPTURE (processBlock, StereoLinked2x, 1, false);
BENCHMARK_CAPTURE (processBlock, StereoLinked8x, 3, false);

int main (int argc, char** argv)
{
    // The processor's timers and parameter tree expect the framework to be running.
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
