#pragma once

#include "GestureOrder.h"
#include "ParameterChange.h"

#include <algorithm>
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

/** Notes what the host of some parameters hears, in the order it hears it: each begin and end
    of a change gesture and each value (in the parameter's own units). */
class GestureLog : private juce::AudioProcessorParameter::Listener
{
public:
    GestureLog (PluginProcessor& processor, const juce::StringArray& ids)
    {
        for (const auto& id : ids)
            watched.push_back (&parameterOf (processor, id));

        for (auto* parameter : watched)
            parameter->addListener (this);
    }

    ~GestureLog() override
    {
        for (auto* parameter : watched)
            parameter->removeListener (this);
    }

    /** How many gestures of the parameter have begun. */
    int beginsOf (const juce::String& id) const
    {
        return static_cast<int> (std::count_if (steps.begin(), steps.end(), [&] (const GestureStep& step)
                                                { return step.kind == GestureStep::Kind::begin && step.id == id; }));
    }

    std::vector<GestureStep> steps;
    std::vector<float> values; // one for each change among the steps

private:
    juce::RangedAudioParameter& watchedAt (int index) const
    {
        return **std::find_if (watched.begin(), watched.end(), [index] (auto* p) { return p->getParameterIndex() == index; });
    }

    void parameterValueChanged (int index, float newValue) override
    {
        auto& parameter = watchedAt (index);
        steps.push_back ({ GestureStep::Kind::change, parameter.getParameterID() });
        values.push_back (parameter.convertFrom0to1 (newValue));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        steps.push_back ({ starting ? GestureStep::Kind::begin : GestureStep::Kind::end, watchedAt (index).getParameterID() });
    }

    std::vector<juce::RangedAudioParameter*> watched;
};

} // namespace kelvo::test
