#include "StateValues.h"

#include <algorithm>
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

    /** The value a parameter takes when nothing has set it, in its own units. */
    float defaultValueOf (const Parameter& parameter) noexcept
    {
        return parameter.convertFrom0to1 (parameter.getDefaultValue());
    }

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

    /** The value a parameter uses once the framework has set it from a stored value: clamped into
        its range and snapped to its steps. The framework stores what the parameter hands back,
        which is snapped again; the value is taken to where that stops changing, so that a state
        holding it reads back as itself. */
    float valueInUse (const Parameter& parameter, double stored)
    {
        // Our parameters settle after one snap; the bound only keeps a range whose rounding went
        // back and forth from looping.
        constexpr int maximumSnaps = 8;

        const auto& range = parameter.getNormalisableRange();
        auto value = static_cast<float> (juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), stored));

        for (int snap = 0; snap < maximumSnaps; ++snap)
        {
            const auto snapped = parameter.convertFrom0to1 (parameter.convertTo0to1 (value));

            if (snapped == value)
                break;

            value = snapped;
        }

        return value;
    }

    /** Whether a stored value can stay as it is written: a number or a text within the range that
        the framework reads (as a float, the way it compares the tree with the parameter) as the
        value in use. Presets store their values as text, and a value left alone keeps that form. */
    bool holdsValueAsWritten (const juce::var& stored, const Parameter& parameter, float inUse)
    {
        const auto& range = parameter.getNormalisableRange();
        const auto number = static_cast<double> (stored);
        const auto isNumberOrText = stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool() || stored.isString();

        return isNumberOrText && number >= range.start && number <= range.end && static_cast<float> (number) == inUse;
    }

    /** Makes every child hold the value its parameter will use. The framework writes a value back
        only when the parameter moves: a value between two steps, or outside the range, would
        otherwise stay in the tree while the parameter uses another, and be saved that way. */
    void storeValuesInUse (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        forEachParameterValue (state, parameters, [] (juce::ValueTree& child, Parameter& parameter, double value)
        {
            const auto inUse = valueInUse (parameter, value);

            if (holdsValueAsWritten (child.getProperty (valueProperty), parameter, inUse))
                return;

            // Removed first: setProperty keeps the old value when the two are within a double's
            // epsilon of each other, which a tiny value off its step (1e-19 for 0) is.
            child.removeProperty (valueProperty, nullptr);
            child.setProperty (valueProperty, static_cast<double> (inUse), nullptr);
        });
    }

    juce::MemoryBlock binaryOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream stream;
        tree.writeToStream (stream);
        return stream.getMemoryBlock();
    }

    /** Whether the tree, saved, reads back as itself and is saved again as the same bytes: what a
        fresh instance does with the plug-in's next save. The tree passed the checks of its source
        (its names and texts are ones the framework writes as it reads them), so the bytes are a
        stream the framework reads back whole. */
    bool survivesBinaryRoundTrip (const juce::ValueTree& tree)
    {
        const auto saved = binaryOf (tree);
        const auto reread = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        return reread.isEquivalentTo (tree) && binaryOf (reread) == saved;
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

bool prepareStateForRestore (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
{
    if (! allValuesFinite (state, parameters))
        return false;

    auto prepared = state.createCopy();
    giveEveryParameterAValue (prepared, parameters);
    storeValuesInUse (prepared, parameters);

    if (! survivesBinaryRoundTrip (prepared))
        return false;

    state = prepared;
    return true;
}

std::vector<juce::RangedAudioParameter*> parametersMovedBy (juce::ValueTree prepared,
                                                            juce::AudioProcessorValueTreeState& parameters)
{
    std::vector<juce::RangedAudioParameter*> moved;

    forEachParameterValue (prepared, parameters, [&] (juce::ValueTree&, Parameter& parameter, double value)
    {
        // As the framework compares: the value in float against the one the parameter stands at.
        const auto differs = static_cast<float> (value) != parameters.getRawParameterValue (parameter.paramID)->load();

        if (differs && std::find (moved.begin(), moved.end(), &parameter) == moved.end())
            moved.push_back (&parameter);
    });

    return moved;
}

} // namespace qo
