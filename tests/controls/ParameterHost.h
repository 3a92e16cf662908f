#pragma once

#include "engine/PluginProcessor.h"

namespace kelvo::test
{

/** The plug-in's processor, as the parameter tree the controls bind to, with the host's side of
    the parameters: values set and read in their own units. */
struct ParameterHost
{
    juce::AudioProcessorValueTreeState& state() { return processor.getState(); }

    /** Sets a parameter as host automation does (on the calling thread). */
    void set (const juce::String& id, float value);

    /** A parameter's current value in its own units. */
    float valueOf (const juce::String& id);

    /** The value at `proportion` of the parameter's (skewed) range, snapped to its steps: where
        a drag or wheel step that lands at that proportion leaves it. */
    float valueAtProportion (const juce::String& id, double proportion);

    PluginProcessor processor;
};

} // namespace kelvo::test
