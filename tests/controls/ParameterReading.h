#pragma once

#include "ParameterChange.h"

#include <vector>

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

/** Notes every value a parameter takes, in its own units, in the order it takes them. */
class ParameterValueLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterValueLog (juce::RangedAudioParameter& parameterToWatch) : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }

    ~ParameterValueLog() override { parameter.removeListener (this); }

    std::vector<float> values;

private:
    void parameterValueChanged (int, float newValue) override { values.push_back (parameter.convertFrom0to1 (newValue)); }
    void parameterGestureChanged (int, bool) override {}

    juce::RangedAudioParameter& parameter;
};

} // namespace kelvo::test
