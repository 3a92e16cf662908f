#pragma once

#include "engine/PluginProcessor.h"

namespace kelvo::test
{

/** The processor's parameter with that id; fails the test (and throws, to stop it) when there
    is none. */
juce::RangedAudioParameter& parameterOf (PluginProcessor& processor, const juce::String& id);

/** Sets a parameter the way a host does, through setValueNotifyingHost, to a value in its own
    units (dB, ms, ratio, an item index for a choice, 0 or 1 for a switch). */
void setParameterValue (PluginProcessor& processor, const juce::String& id, float value);

/** The value a factory preset gives a parameter, in the parameter's own units. */
float factoryValue (const juce::String& preset, const juce::String& id);

/** Fails the test unless the state tree holds, for every parameter of the processor, the value
    the parameter is using, in the child the framework binds to it: the last child that carries
    its id, of whatever type. */
void expectStateHoldsEveryValueInUse (const juce::ValueTree& state, PluginProcessor& processor);

} // namespace kelvo::test
