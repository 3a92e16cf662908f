#include "StateValues.h"

#include <cmath>
#include <set>

namespace qo
{
namespace
{
    // The names the framework's parameter tree gives its children and their properties.
    const juce::Identifier parameterType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    using Parameter = juce::RangedAudioParameter;

    /** Calls visit (child, parameter) for every child that carries one of the parameters' ids,
        whatever its type: the framework binds each of them to its parameter. */
    template <typename Visitor>
    void forEachParameterChild (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters, Visitor&& visit)
    {
        for (auto child : state)
            if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
                visit (child, *parameter);
    }

    /** Calls visit (child, parameter, value) for every child that holds a value for one of the
        parameters, the value read as the framework reads it. */
    template <typename Visitor>
    void forEachParameterValue (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters, Visitor&& visit)
    {
        forEachParameterChild (state, parameters, [&] (juce::ValueTree& child, Parameter& parameter)
        {
            if (child.hasProperty (valueProperty))
                visit (child, parameter, static_cast<double> (child.getProperty (valueProperty)));
        });
    }

    bool allValuesFinite (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        auto allFinite = true;
        forEachParameterValue (state, parameters, [&] (juce::ValueTree&, Parameter&, double value)
                               { allFinite = allFinite && std::isfinite (value); });
        return allFinite;
    }

    void clampValuesIntoRange (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        forEachParameterValue (state, parameters, [] (juce::ValueTree& child, Parameter& parameter, double value)
        {
            const auto& range = parameter.getNormalisableRange();
            const auto clamped = juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), value);

            if (clamped != value)
                child.setProperty (valueProperty, clamped, nullptr);
        });
    }

    /** Without a value in the tree the framework sets the parameter to its default but writes
        nothing back while the parameter already stood there, and every later save would leave
        the value out; a parameter without a child gets a child without a value the same way. */
    void giveEveryParameterAValue (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        std::set<juce::String> idsWithAChild;

        forEachParameterChild (state, parameters, [&] (juce::ValueTree& child, Parameter& parameter)
        {
            idsWithAChild.insert (parameter.paramID);

            if (! child.hasProperty (valueProperty))
                child.setProperty (valueProperty, defaultValueOf (parameter), nullptr);
        });

        for (auto* each : parameters.processor.getParameters())
        {
            auto* parameter = dynamic_cast<Parameter*> (each);

            if (parameter == nullptr || parameters.getParameter (parameter->paramID) != parameter
                || idsWithAChild.count (parameter->paramID) != 0)
                continue;

            juce::ValueTree child (parameterType);
            child.setProperty (idProperty, parameter->paramID, nullptr);
            child.setProperty (valueProperty, defaultValueOf (*parameter), nullptr);
            state.appendChild (child, nullptr);
        }
    }
} // namespace

float defaultValueOf (const juce::RangedAudioParameter& parameter) noexcept
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

bool prepareStateForRestore (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    if (! allValuesFinite (state, parameters))
        return false;

    clampValuesIntoRange (state, parameters);
    giveEveryParameterAValue (state, parameters);
    return true;
}

void prepareStateForSaving (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    forEachParameterValue (state, parameters, [] (juce::ValueTree& child, Parameter& parameter, double value)
    {
        if (! std::isfinite (value))
            child.setProperty (valueProperty, defaultValueOf (parameter), nullptr);
    });
}

} // namespace qo
