/*
 * Drives a stereo processor the way a host would and builds test signals for it. The constructor
 * fixes the channel layout, then prepares. render slices one buffer into in-place sub-blocks. The
 * helpers fill stereo buffers from a function, convert gain to decibels and compare buffers sample
 * for sample.
 */
#include "ProcessorHarness.h"

#include "ParameterChange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo::test
{

ProcessorHarness::ProcessorHarness (double rate, int blockSize)
    : sampleRate (rate), maximumBlockSize (blockSize)
{
    // Rate and channel counts are set before prepare(), which reads the same two members.
    processor.setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
    prepare();
}

void ProcessorHarness::set (const juce::String& id, float value)
{
    setParameterValue (processor, id, value);
}

void ProcessorHarness::render (juce::AudioBuffer<float>& signal, const std::vector<int>& blockSizes)
{
    juce::MidiBuffer midi;
    int position = 0;

    for (size_t k = 0; position < signal.getNumSamples(); ++k)
    {
        // Sizes cycle, and the last block is cut to what remains: 1000 samples with {512} gives
        // blocks of 512 then 488.
        const auto length = std::min (blockSizes[k % blockSizes.size()], signal.getNumSamples() - position);
        // The block points into the signal's own memory from position on, so processing writes
        // back into signal.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), position, length);
        processor.processBlock (block, midi);
        position += length;
    }
}

juce::AudioBuffer<float> makeSignal (int numSamples, const std::function<float (int, int)>& sample)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, sample (channel, i));

    return buffer;
}

juce::AudioBuffer<float> makeSquarePattern (int numSamples, float amplitude)
{
    return makeSignal (numSamples, [amplitude] (int, int i) { return (i / 2) % 2 == 0 ? amplitude : -amplitude; });
}

double toDecibels (double gain)
{
    // A gain of 0.5 gives about -6.02 dB, and a gain of 0 gives minus infinity.
    return 20.0 * std::log10 (gain);
}

void expectIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, const char* what)
{
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples()) << what;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i))
                << what << ": channel " << channel << " sample " << i;
}

} // namespace kelvo::test
