#include "RotaryKnob.h"

#include "resources/KelvoBinaryData.h"

#include <cmath>

RotaryKnob::RotaryKnob (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, Type type)
{
    lookAndFeel.setFilmstrip (filmstripFor (type), type == Medium);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, parameterID, *this);
    setLookAndFeel (&lookAndFeel);
}

RotaryKnob::~RotaryKnob()
{
    setLookAndFeel (nullptr);
}

juce::Image RotaryKnob::filmstripFor (Type type)
{
    // The image cache keeps one decoded copy per resource.
    switch (type)
    {
        case Big:
            return juce::ImageCache::getFromMemory (BinaryData::big_kelvo_png, BinaryData::big_kelvo_pngSize);
        case Medium:
            return juce::ImageCache::getFromMemory (BinaryData::medium_kelvo_png, BinaryData::medium_kelvo_pngSize);
        case Analog:
            return juce::ImageCache::getFromMemory (BinaryData::Analog_Slider_128_png,
                                                    BinaryData::Analog_Slider_128_pngSize);
        default:
            return {};
    }
}

void RotaryKnob::RotaryLookAndFeel::setFilmstrip (juce::Image newFilmstrip, bool shouldShowValueText)
{
    filmstrip = std::move (newFilmstrip);
    showValueText = shouldShowValueText;
}

void RotaryKnob::RotaryLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float,
                                                      float, float, juce::Slider& slider)
{
    if (filmstrip.isValid())
    {
        // The plain position in the range, not the skewed one the drag follows.
        const auto start = slider.getMinimum();
        const auto proportion = (slider.getValue() - start) / (slider.getMaximum() - start);
        drawFrame (g, width, height, proportion);
    }

    if (showValueText)
        drawValueText (g, slider, height);
}

void RotaryKnob::RotaryLookAndFeel::drawFrame (juce::Graphics& g, int width, int height, double proportion) const
{
    const auto frameSize = filmstrip.getWidth();
    const auto frameCount = filmstrip.getHeight() / frameSize;

    // Rounded up, so the first frame shows only at the very start of the range.
    const auto index = static_cast<int> (std::ceil ((frameCount - 1.0) * proportion));

    g.drawImage (filmstrip, 0, 0, width, height, 0, index * frameSize, frameSize, frameSize);
}

void RotaryKnob::RotaryLookAndFeel::drawValueText (juce::Graphics& g, juce::Slider& slider, int height)
{
    g.setColour (juce::Colour (valueTextColour));
    g.setFont (g.getCurrentFont().withHeight (valueTextHeightFactor * static_cast<float> (height)));
    g.drawFittedText (valueText (slider.getValue()), slider.getLocalBounds(), juce::Justification::centred, 1);
}

juce::String RotaryKnob::RotaryLookAndFeel::valueText (double value)
{
    // The leading whole number of the one-decimal text, read as atoi reads it: the fraction is
    // cut off, and the value is rounded only by the one-decimal writing.
    return juce::String (juce::String (value, 1).getIntValue());
}
