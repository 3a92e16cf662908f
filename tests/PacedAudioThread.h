#pragma once

#include "RepeatingThread.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>

namespace kelvo::test
{

/** An audio thread as a sound card drives one: every blockSize / sampleRate seconds a stereo
    block of two tones whose level wanders between quiet and loud (so that a compressor has work)
    is handed to `process`, and the block it leaves is checked for samples that are not finite. */
class PacedAudioThread
{
public:
    using Process = std::function<void (juce::AudioBuffer<float>&)>;

    PacedAudioThread (double sampleRateToUse, int blockSizeToUse)
        : sampleRate (sampleRateToUse), block (2, blockSizeToUse)
    {
    }

    void start (Process processToCall)
    {
        process = std::move (processToCall);
        nextBlockDue = std::chrono::steady_clock::now();
        thread.start ([this] { processOneBlock(); });
    }

    /** Waits for the block under way to end. */
    void stop() { thread.stop(); }

    int getBlocks() const noexcept { return blocks.load(); }
    int getNonFiniteBlocks() const noexcept { return nonFiniteBlocks.load(); }

private:
    void processOneBlock()
    {
        for (int i = 0; i < block.getNumSamples(); ++i, ++position)
        {
            const auto t = static_cast<double> (position) / sampleRate;
            const auto level = 0.05 + 0.5 * (0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 0.7 * t));
            block.setSample (0, i, static_cast<float> (level * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)));
            block.setSample (1, i, static_cast<float> (level * std::sin (juce::MathConstants<double>::twoPi * 331.0 * t)));
        }

        process (block);

        if (! std::isfinite (block.getMagnitude (0, block.getNumSamples())))
            nonFiniteBlocks.fetch_add (1);

        blocks.fetch_add (1);
        nextBlockDue += std::chrono::microseconds (static_cast<int> (1.0e6 * block.getNumSamples() / sampleRate));
        std::this_thread::sleep_until (nextBlockDue);
    }

    const double sampleRate;
    Process process;

    // The thread's own.
    juce::AudioBuffer<float> block;
    juce::int64 position = 0;
    std::chrono::steady_clock::time_point nextBlockDue;

    std::atomic<int> blocks { 0 };
    std::atomic<int> nonFiniteBlocks { 0 };
    RepeatingThread thread;
};

} // namespace kelvo::test
