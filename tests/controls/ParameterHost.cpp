/*
 * Gives tests the host's side of the processor's parameters, handing each call to the shared
 * parameter-reading helpers and working in each parameter's own units.
 */
#include "ParameterHost.h"

#include "ParameterReading.h"

namespace kelvo::test
{

void ParameterHost::set (const juce::String& id, float value)
{
    setParameterValue (processor, id, value);
}

float ParameterHost::valueOf (const juce::String& id)
{
    return kelvo::test::valueOf (processor, id);
}

float ParameterHost::valueAtProportion (const juce::String& id, double proportion)
{
    // The proportion is narrowed to float and mapped through the range's skew, then snapped to a
    // legal step.
    const auto& range = parameterOf (processor, id).getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (static_cast<float> (proportion)));
}

} // namespace kelvo::test
