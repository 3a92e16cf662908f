#include "ParameterChange.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelvo::test
{

juce::RangedAudioParameter& parameterOf (PluginProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.getState().getParameter (id);

    if (parameter == nullptr)
    {
        ADD_FAILURE() << "no parameter " << id;
        throw std::runtime_error ("missing parameter");
    }

    return *parameter;
}

void setParameterValue (PluginProcessor& processor, const juce::String& id, float value)
{
    auto& parameter = parameterOf (processor, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

} // namespace kelvo::test
