#pragma once

#include "controls/XYSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace kelvo::test
{

// Whether a control shows the value its parameter holds now, for each kind of control: what its
// paint is drawn from (the value of a slider, the text of a label, the state of a switch, the item
// of a box, the dot of the pad).

inline void expectShowsValueOf (const juce::Slider& slider, const juce::RangedAudioParameter& parameter)
{
    const auto shown = parameter.convertTo0to1 (static_cast<float> (slider.getValue()));
    EXPECT_NEAR (shown, parameter.getValue(), 0.001f) << "shows " << slider.getValue() << ", the parameter holds "
                                                      << parameter.getCurrentValueAsText();
}

inline void expectShowsValueOf (const juce::Label& text, const juce::RangedAudioParameter& parameter)
{
    EXPECT_EQ (text.getText(), parameter.getCurrentValueAsText());
}

inline void expectShowsValueOf (const juce::Button& toggle, const juce::RangedAudioParameter& parameter)
{
    EXPECT_EQ (toggle.getToggleState(), parameter.getValue() >= 0.5f);
}

inline void expectShowsValueOf (const juce::ComboBox& box, const juce::RangedAudioParameter& parameter)
{
    EXPECT_EQ (box.getText(), parameter.getCurrentValueAsText());
}

inline const XYSlider::Dot& dotOf (const XYSlider& pad)
{
    return *dynamic_cast<const XYSlider::Dot*> (pad.getChildComponent (0));
}

/** The pad's dot sits on the rising diagonal at the proportion of the horizontal parameter. */
inline void expectShowsHorizontalValueOf (const XYSlider& pad, const juce::RangedAudioParameter& parameter)
{
    const auto centre = dotOf (pad).getBounds().toFloat().getCentre();
    const auto width = static_cast<float> (pad.getWidth());
    const auto height = static_cast<float> (pad.getHeight());
    const auto proportion = parameter.getValue();

    EXPECT_NEAR (centre.x, width * proportion, 1.0f) << "the parameter holds " << parameter.getCurrentValueAsText();
    EXPECT_NEAR (centre.y, height * (1.0f - proportion), 1.0f) << "the parameter holds " << parameter.getCurrentValueAsText();
}

/** The pad's ray is drawn for the proportion of the vertical parameter. */
inline void expectShowsVerticalValueOf (const XYSlider& pad, const juce::RangedAudioParameter& parameter)
{
    EXPECT_NEAR (dotOf (pad).getNormalisedY(), parameter.getValue(), 0.001f)
        << "the parameter holds " << parameter.getCurrentValueAsText();
}

} // namespace kelvo::test
