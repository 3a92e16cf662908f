#pragma once

#include "ParameterChange.h"

namespace kelvo::test
{

/** A parameter's current value in its own units (dB, Hz, a ratio). */
inline float valueOf (PluginProcessor& processor, const juce::String& id)
{
    auto& parameter = parameterOf (processor, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

/** The parameter's own text for the value it holds. */
inline juce::String textOf (PluginProcessor& processor, const juce::String& id)
{
    return parameterOf (processor, id).getCurrentValueAsText();
}

} // namespace kelvo::test
