/*
 * Test helpers that find the processor's parameters by id, set them as a host would, read a
 * factory preset's value from the embedded presets, and compare a state tree with the values in
 * use.
 */
#include "ParameterChange.h"

#include "resources/KelvoBinaryData.h"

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
        // ADD_FAILURE records the failure but lets the test run on; the throw stops it before a
        // reference is returned.
        throw std::runtime_error ("missing parameter");
    }

    return *parameter;
}

void setParameterValue (PluginProcessor& processor, const juce::String& id, float value)
{
    auto& parameter = parameterOf (processor, id);
    // convertTo0to1 maps the value in the parameter's own units onto the normalised range that
    // setValueNotifyingHost takes.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

float factoryValue (const juce::String& preset, const juce::String& id)
{
    const auto presets = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml));
    // A missing preset or id leaves an invalid tree with no "value", so the expectation below
    // fails.
    const auto child = presets.getChildWithProperty (PresetManager::presetNameProperty, preset)
                           .getChildWithProperty ("id", id);
    EXPECT_TRUE (child.hasProperty ("value")) << "no " << id << " in the factory preset " << preset;
    return static_cast<float> (child.getProperty ("value"));
}

void expectStateHoldsEveryValueInUse (const juce::ValueTree& state, PluginProcessor& processor)
{
    for (auto* each : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*each).paramID;
        juce::ValueTree bound;

        // The loop does not stop at a match, so a later child with the same id replaces an earlier
        // one.
        for (const auto& child : state)
            if (child.getProperty ("id").toString() == id)
                bound = child;

        ASSERT_TRUE (bound.isValid()) << "no child for " << id;
        ASSERT_TRUE (bound.hasProperty ("value")) << "no value for " << id;
        EXPECT_FLOAT_EQ (static_cast<float> (bound.getProperty ("value")),
                         processor.getState().getRawParameterValue (id)->load())
            << id;
    }
}

} // namespace kelvo::test
