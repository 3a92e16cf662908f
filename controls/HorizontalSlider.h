#pragma once

#include "SliderBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The small horizontal fader a text slider shows in its pop-up while its value is edited: a
    bar that fills from the left edge up to the value, a thin outline along the whole travel
    and a thumb picture at the value. Bound to one parameter; message thread only. */
class HorizontalSlider : public SliderBase
{
public:
    HorizontalSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID);
    ~HorizontalSlider() override;

    class HorizontalSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        HorizontalSliderLookAndFeel();
        ~HorizontalSliderLookAndFeel() override;

        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

        /** The part of the width kept free right of the travel, where the thumb still fits at the maximum. */
        static constexpr int thumbRoom = 15;

        static constexpr juce::uint32 barStartColour = 0xFF252525;

    private:
        juce::Image thumbImage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSliderLookAndFeel)
    };

private:
    HorizontalSliderLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSlider)
};
