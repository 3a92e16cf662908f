/*
 * Paints a vertical threshold slider through a look-and-feel that the slider owns and installs on
 * itself. drawLinearSlider hands over to drawLinearSliderThumb, which draws the line at the
 * value's height and, when showLabel is set, the caption pill over it. getSliderLayout gives the
 * travel the whole component, less labelMargin at the top and the bottom while the pill is shown.
 */
#include "ThresholdSlider.h"

#include <cmath>

ThresholdSlider::ThresholdSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                                  bool showLabel) :
    lookAndFeel (showLabel)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    attachTo (apvts, parameterID);
    setLookAndFeel (&lookAndFeel);
}

ThresholdSlider::~ThresholdSlider()
{
    // Cleared before the member look-and-feel is destroyed, while the base slider still refers to
    // it.
    setLookAndFeel (nullptr);
}

ThresholdSlider::ThresholdSliderLookAndFeel::ThresholdSliderLookAndFeel (bool shouldShowLabel) :
    showLabel (shouldShowLabel)
{
}

void ThresholdSlider::ThresholdSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width,
                                                                    int height, float sliderPos, float minSliderPos,
                                                                    float maxSliderPos,
                                                                    juce::Slider::SliderStyle style,
                                                                    juce::Slider& slider)
{
    // No track is drawn; only the thumb method paints.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void ThresholdSlider::ThresholdSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width, int,
                                                                         float sliderPos, float, float,
                                                                         juce::Slider::SliderStyle, juce::Slider&)
{
    // The line spans the full width, so a sliderPos of 40.7 fills rows 40 and 41.
    g.setColour (juce::Colour (lineColour));

    // The 1-px top and bottom edges of a 2-px rectangle fill the whole band, on whole rows.
    g.drawRect (juce::Rectangle<float> (0.0f, std::trunc (sliderPos), static_cast<float> (width), lineHeight), 1.0f);

    if (showLabel)
        drawPill (g, width, sliderPos);
}

void ThresholdSlider::ThresholdSliderLookAndFeel::drawPill (juce::Graphics& g, int width, float sliderPos)
{
    const auto centre = static_cast<float> (width) * 0.5f;
    const auto halfWidth = pillWidthFactor * centre;
    // The pill runs from 6 px above the value to 7 px below it, so it covers the 2-px line.
    const auto top = sliderPos - pillRise;

    // The pill moves smoothly with the value; the caption box sits on whole pixels, one lower.
    g.fillRoundedRectangle (centre - halfWidth, top, halfWidth + halfWidth, pillHeight, pillCornerSize);

    // With a width of 200 and a sliderPos of 40.7, the pill is 36 px wide from x 82 at y 34.7, and
    // the caption box is at 82, 35, sized 36 x 13.
    const juce::Rectangle<int> captionBox (static_cast<int> (centre - halfWidth), static_cast<int> (top) + 1,
                                           static_cast<int> (halfWidth + halfWidth), static_cast<int> (pillHeight));
    g.setColour (juce::Colours::white);
    g.setFont (captionFontHeight);
    g.drawFittedText ("Threshold", captionBox, juce::Justification::centred, 1);
}

juce::Slider::SliderLayout ThresholdSlider::ThresholdSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();

    // With a height of 100 the travel runs from 8 to 92, so the pill reaches from y 2 at the top
    // end of the travel to y 99 at the bottom end.
    if (showLabel)
    {
        // Each removal takes at most what is left, so a short slider ends with an empty travel.
        layout.sliderBounds.removeFromTop (labelMargin);
        layout.sliderBounds.removeFromBottom (labelMargin);
    }

    return layout;
}
