#include "StateValues.h"

#include <cmath>

namespace qo
{
namespace
{
    // The names the framework's parameter tree gives its children and their properties.
    const juce::Identifier parameterType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    using Parameter = juce::RangedAudioParameter;

    /** Calls visit (child, parameter, value) for every child that holds a value for one of the
        parameters, the value read as the framework reads it. */
    template <typename Visitor>
    void forEachParameterValue (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters, Visitor&& visit)
    {
        for (auto child : state)
        {
            if (! child.hasType (parameterType) || ! child.hasProperty (valueProperty))
                continue;

            if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
                visit (child, *parameter, static_cast<double> (child.getProperty (valueProperty)));
        }
    }
} // namespace

bool prepareStateForRestore (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    auto allFinite = true;
    forEachParameterValue (state, parameters, [&] (juce::ValueTree&, Parameter&, double value)
                           { allFinite = allFinite && std::isfinite (value); });

    if (! allFinite)
        return false;

    forEachParameterValue (state, parameters, [] (juce::ValueTree& child, Parameter& parameter, double value)
    {
        const auto& range = parameter.getNormalisableRange();
        const auto clamped = juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), value);

        if (clamped != value)
            child.setProperty (valueProperty, clamped, nullptr);
    });

    return true;
}

void prepareStateForSaving (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    forEachParameterValue (state, parameters, [] (juce::ValueTree& child, Parameter& parameter, double value)
    {
        if (! std::isfinite (value))
            child.setProperty (valueProperty, parameter.convertFrom0to1 (parameter.getDefaultValue()), nullptr);
    });
}

} // namespace qo
