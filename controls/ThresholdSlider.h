#pragma once

#include "SliderBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A threshold shown as a thin horizontal line at the height of its value, optionally with a
    "Threshold" caption pill riding on it. A click anywhere sets the value from the pointer's
    height and a drag follows the pointer. Draws nothing but the line and the pill. Message
    thread only. */
class ThresholdSlider : public SliderBase
{
public:
    class ThresholdSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        /** With `showLabel` the caption pill is drawn and 8 px are kept free at the top and the
            bottom of the travel, so the pill stays inside at either end. */
        explicit ThresholdSliderLookAndFeel (bool showLabel);
        ~ThresholdSliderLookAndFeel() override = default;

        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;

        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    private:
        static void drawPill (juce::Graphics& g, int width, float sliderPos);

        static constexpr juce::uint32 lineColour = 0xFFF96565;
        static constexpr int labelMargin = 8;
        static constexpr float lineHeight = 2.0f;
        static constexpr float pillWidthFactor = 0.18f;
        static constexpr float pillRise = 6.0f;
        static constexpr float pillHeight = 13.0f;
        static constexpr float pillCornerSize = 7.0f;
        static constexpr float captionFontHeight = 9.0f;

        bool showLabel;
    };

    ThresholdSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, bool showLabel);
    ~ThresholdSlider() override;

private:
    ThresholdSliderLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdSlider)
};
