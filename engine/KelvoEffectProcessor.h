#pragma once

#include "StereoOversampler.h"
#include "StereoSumFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "presets/PresetManager.h"

#include <array>
#include <atomic>

/** What the editor reads from the engine without knowing the concrete processor, and the parts
    of the block road that do not depend on the compressor design. */
class KelvoEffectProcessor : public juce::AudioProcessor
{
public:
    KelvoEffectProcessor();

    /** The parameter tree. */
    virtual juce::AudioProcessorValueTreeState& getState() = 0;

    /** The plug-in name without spaces; also the type of the state tree. */
    virtual juce::String getPluginNameWithoutSpaces() const = 0;

    /** Created by the derived processor once its parameter tree exists. Declared first so that it
        is destroyed last, after the parameter tree it listens to. */
    std::unique_ptr<PresetManager> presetManager;

    /** Linear RMS of the last block, written by the audio thread once per block. */
    juce::Atomic<float> inputLevelLeft { 0.0f };
    juce::Atomic<float> inputLevelRight { 0.0f };
    juce::Atomic<float> outputLevelLeft { 0.0f };
    juce::Atomic<float> outputLevelRight { 0.0f };

    /** The analyser's feeds: each block before the input gain, and each finished block. */
    StereoSumFifo<juce::AudioBuffer<float>> inputFifo;
    StereoSumFifo<juce::AudioBuffer<float>> outputFifo;

    /** The host rate of the last prepareToPlay, 0 before it. Atomic because the analyser reads
        it on the message thread while a host may re-prepare from another thread. */
    std::atomic<double> sampleRate { 0.0 };

    /** Would let the editor offer an oversampling selector; nothing turns it on. */
    bool oversamplingSelectable = false;

protected:
    static constexpr int numOversamplers = 4;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> inGainSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outGainSmoother;

    /** Index k runs at 2^k times the host rate; index 0 passes audio through. */
    std::array<StereoOversampler, numOversamplers> oversamplers;
    int oversamplingIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvoEffectProcessor)
};
