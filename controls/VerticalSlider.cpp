/*
 * Draws a vertical fader through its own nested look-and-feel. The slider installs that
 * look-and-feel when it is built and detaches it when it is destroyed. The look-and-feel trims the
 * bottom of the slider's bounds, then paints a gradient bar and an image thumb at the position the
 * slider passes it.
 */
#include "VerticalSlider.h"

#include "resources/KelvoBinaryData.h"

VerticalSlider::VerticalSlider (juce::AudioProcessorValueTreeState& apvts, Type, const juce::String& parameterID)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    attachTo (apvts, parameterID);
    setLookAndFeel (&lookAndFeel);

    // The fader sits over a meter: a stray click there must not change the gain.
    setSliderSnapsToMousePosition (false);
}

VerticalSlider::~VerticalSlider()
{
    // The look-and-feel is a member that is destroyed after this body runs, so the slider drops
    // its pointer to it first.
    setLookAndFeel (nullptr);
}

VerticalSlider::VerticalSliderLookAndFeel::VerticalSliderLookAndFeel() :
    thumbImage (juce::ImageCache::getFromMemory (BinaryData::SliderThumb_png, BinaryData::SliderThumb_pngSize))
{
}

void VerticalSlider::VerticalSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width,
                                                                  int height, float sliderPos, float minSliderPos,
                                                                  float maxSliderPos, juce::Slider::SliderStyle style,
                                                                  juce::Slider& slider)
{
    // No separate track is drawn: the thumb routine paints the bar below the thumb as well.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void VerticalSlider::VerticalSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width,
                                                                       int height, float sliderPos, float, float,
                                                                       juce::Slider::SliderStyle, juce::Slider&)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    // The gradient spans the slider area, not the bar, so the bar darkens towards the bottom
    // wherever the thumb stands.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colour (barBottomColour), 0.0f,
                                             h, false));
    // For width 40, height 200 and sliderPos 80, the bar spans x 16.8 to 21.2 and starts 5 px
    // below the thumb's top, at y 85.
    g.fillRect (juce::Rectangle<float> (barLeftFactor * w, sliderPos + barOffsetBelowThumb, barWidthFactor * w,
                                        h - sliderPos + barOffsetBelowThumb));

    // The thumb is a square of width by width, with its top edge at sliderPos.
    g.drawImage (thumbImage, { 0.0f, sliderPos, w, w }, juce::RectanglePlacement::stretchToFit);
}

juce::Slider::SliderLayout VerticalSlider::VerticalSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();

    // removeFromBottom never leaves a negative height.
    layout.sliderBounds.removeFromBottom (juce::roundToInt (trimmedBottomFactor * static_cast<float> (slider.getHeight())));
    return layout;
}
