#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qo
{

/** Typed lookups into the parameter tree: null when no parameter has the id, or when the
    parameter with that id is of another type. */
juce::AudioParameterFloat* getFloatParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id);
juce::AudioParameterChoice* getChoiceParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id);
juce::AudioParameterInt* getIntParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id);
juce::AudioParameterBool* getBoolParameter (juce::AudioProcessorValueTreeState& state, juce::StringRef id);

} // namespace qo
