#pragma once

#include "engine/PluginProcessor.h"

#include <functional>

namespace kelvo::test
{

/** A prepared processor driven the way a host drives it: parameters set in real units through
    the host interface, audio rendered in blocks of chosen sizes. */
class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRate = 48000.0, int maximumBlockSize = 512);

    /** Sets a parameter to a value in its own units (dB, ms, ratio, index, 0/1). */
    void set (const juce::String& id, float value);

    /** Processes the signal in place in blocks whose sizes cycle through blockSizes. */
    void render (juce::AudioBuffer<float>& signal, const std::vector<int>& blockSizes);
    void render (juce::AudioBuffer<float>& signal) { render (signal, { maximumBlockSize }); }

    void prepare() { processor.prepareToPlay (sampleRate, maximumBlockSize); }

    PluginProcessor processor;
    const double sampleRate;
    const int maximumBlockSize;
};

/** A stereo buffer whose samples come from a function of (channel, index). */
juce::AudioBuffer<float> makeSignal (int numSamples, const std::function<float (int, int)>& sample);

/** Constant-level signal whose level survives the side-chain high-pass: +a, +a, -a, -a, ... */
juce::AudioBuffer<float> makeSquarePattern (int numSamples, float amplitude);

/** Decibels of a linear value. */
double toDecibels (double gain);

/** Fails the test unless both stereo buffers have the same length and the very same samples;
    `what` names the case in the message. */
void expectIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, const char* what);

} // namespace kelvo::test
