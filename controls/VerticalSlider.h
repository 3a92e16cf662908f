#pragma once

#include "SliderBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The gain fader laid over a level meter: a thin bar with a white-to-dark gradient under an
    image thumb whose top edge sits on the value's row. A click leaves the value alone; a drag
    moves it from where it was, upwards raising it. Message thread only. */
class VerticalSlider : public SliderBase
{
public:
    /** Selects nothing: every fader looks and behaves the same. */
    enum Type
    {
        Gain = 0
    };

    class VerticalSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        VerticalSliderLookAndFeel();

        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;

        /** The whole slider less 5 % of its height at the bottom; no text box. */
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    private:
        static constexpr juce::uint32 barBottomColour = 0xFF252525;
        static constexpr float barLeftFactor = 0.42f;
        static constexpr float barWidthFactor = 0.11f;
        static constexpr float barOffsetBelowThumb = 5.0f;
        static constexpr float trimmedBottomFactor = 0.05f;

        juce::Image thumbImage;
    };

    VerticalSlider (juce::AudioProcessorValueTreeState& apvts, Type type, const juce::String& parameterID);
    ~VerticalSlider() override;

private:
    VerticalSliderLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};
