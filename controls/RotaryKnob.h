#pragma once

#include "SliderBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A filmstrip knob bound to one parameter: the frame follows the value's plain (unskewed)
    position in the parameter's range; the Medium knob also writes the value as a whole number
    in its centre. Dragging right or up raises the value. Message thread only. */
class RotaryKnob : public SliderBase
{
public:
    /** Which filmstrip the knob shows. */
    enum Type
    {
        Big = 0,
        Medium = 1,
        Analog = 2
    };

    class RotaryLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        /** The knob shows the filmstrip of `type`; a type outside the three draws nothing. */
        void setFilmstrip (Type type, bool shouldShowValueText);

        /** Makes the frames for a knob of `width` x `height` on a display of `scale` now rather
            than in the first paint. */
        void prepareFrames (int width, int height, float scale);

        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

        /** The number in the knob's centre: the value written with one decimal, then cut to its
            whole part (2.96 gives "3", 2.94 gives "2", 99.9 gives "99"). */
        static juce::String valueText (double value);

    private:
        void drawFrame (juce::Graphics& g, int width, int height, double proportion);
        static void drawValueText (juce::Graphics& g, juce::Slider& slider, int height);

        static constexpr juce::uint32 valueTextColour = 0xFF78C896;
        static constexpr float valueTextHeightFactor = 0.21f;

        Type type = Big;
        bool hasFilmstrip = false;
        bool showValueText = false;

        // The filmstrip's frames at the knob's size in physical pixels, stacked top to bottom.
        juce::Image frames;
        juce::Rectangle<int> frameSize;
        int frameCount = 0;
    };

    RotaryKnob (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, Type type);
    ~RotaryKnob() override;

    void resized() override;

    /** The filmstrip of `type` with every frame stretched once to `frameSize` (physical pixels),
        as a paint would stretch it: what a knob of that size draws, a plain copy of its frame.
        Shared by every knob of the type and size through the image cache; the whole filmstrip
        (up to 250 x 15250 pixels, 15 MB) is decoded only to make it, and freed at once. */
    static juce::Image scaledFilmstripFor (Type type, juce::Rectangle<int> frameSize);

private:
    RotaryLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryKnob)
};
