#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace kelvo::test
{

/** A plain component that holds controls at given bounds: the content of a test window, with
    room around the controls for drags that leave them. */
struct ControlStage : juce::Component
{
    ControlStage (int width, int height) { setSize (width, height); }

    ControlStage& place (juce::Component& control, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (control);
        control.setBounds (bounds);
        return *this;
    }
};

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
