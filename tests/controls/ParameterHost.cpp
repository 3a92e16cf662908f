#include "ParameterHost.h"

#include "ParameterChange.h"

namespace kelvo::test
{

void ParameterHost::set (const juce::String& id, float value)
{
    setParameterValue (processor, id, value);
}

float ParameterHost::valueOf (const juce::String& id)
{
    auto& parameter = parameterOf (processor, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

float ParameterHost::valueAtProportion (const juce::String& id, double proportion)
{
    const auto& range = parameterOf (processor, id).getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (static_cast<float> (proportion)));
}

} // namespace kelvo::test
