/*
 * Paints the pop-up fader through a look-and-feel that the slider owns and installs on itself.
 * getSliderLayout narrows the travel by thumbRoom and drops the text box. Each paint then passes
 * through drawLinearSlider to drawLinearSliderThumb, which draws the gradient bar up to the value,
 * the outline and the thumb picture.
 */
#include "HorizontalSlider.h"

#include "resources/KelvoBinaryData.h"

HorizontalSlider::HorizontalSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID)
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    attachTo (apvts, parameterID);
    setLookAndFeel (&lookAndFeel);
}

HorizontalSlider::~HorizontalSlider()
{
    // Detached in the body because the member look-and-feel is destroyed right after it, while the
    // base slider still refers to it.
    setLookAndFeel (nullptr);
}

// If the picture cannot be decoded, the image stays invalid and paints skip the thumb.
HorizontalSlider::HorizontalSliderLookAndFeel::HorizontalSliderLookAndFeel()
    : thumbImage (juce::ImageCache::getFromMemory (BinaryData::SliderThumb_png, BinaryData::SliderThumb_pngSize))
{
}

HorizontalSlider::HorizontalSliderLookAndFeel::~HorizontalSliderLookAndFeel() = default;

void HorizontalSlider::HorizontalSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width,
                                                                     int height, float sliderPos,
                                                                     float minSliderPos, float maxSliderPos,
                                                                     juce::Slider::SliderStyle style,
                                                                     juce::Slider& slider)
{
    // Only the thumb method paints, so none of LookAndFeel_V4's own track is drawn.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void HorizontalSlider::HorizontalSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width,
                                                                          int height, float sliderPos, float,
                                                                          float, juce::Slider::SliderStyle,
                                                                          juce::Slider&)
{
    // Bar and outline start from the component's edge, not from the slider area's origin; the
    // bar's top is truncated to whole pixels while the outline's is not.
    const auto top = height / 2.5;
    const auto centreY = static_cast<float> (height) / 2.0f;

    g.setGradientFill (juce::ColourGradient (juce::Colour (barStartColour), 0.0f, centreY,
                                             juce::Colours::white, static_cast<float> (width), centreY, false));
    // The bar reaches 5 px past the value's position. A height of 11 gives a bar at y 4 that is 3
    // px tall, while the outline starts at 4.4 and is 3.67 tall.
    g.fillRect (0, static_cast<int> (top), static_cast<int> (sliderPos) + 5, height / 3);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (juce::Rectangle<float> (0.0f, static_cast<float> (top), static_cast<float> (width + 10),
                                                    static_cast<float> (height) / 3.0f),
                            2.0f, 1.0f);

    if (thumbImage.isValid())
    {
        const auto side = static_cast<float> (height);
        // The thumb is a square as tall as the component, with its left edge at the value, so at
        // the maximum it hangs into the thumbRoom kept right of the travel.
        g.drawImage (thumbImage, { sliderPos, 0.0f, side, side }, juce::RectanglePlacement::stretchToFit);
    }
}

juce::Slider::SliderLayout HorizontalSlider::HorizontalSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // jmax keeps the travel at zero width for components narrower than thumbRoom.
    layout.sliderBounds = { 0, 0, juce::jmax (0, slider.getWidth() - thumbRoom), slider.getHeight() };
    layout.textBoxBounds = {};
    return layout;
}
