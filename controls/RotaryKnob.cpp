#include "RotaryKnob.h"

#include "DisplayScale.h"
#include "resources/KelvoBinaryData.h"

#include <cmath>

namespace
{
struct EmbeddedFilmstrip
{
    const void* data;
    int size;
};

/** The embedded picture of a knob type; null data for a type outside the three. */
EmbeddedFilmstrip embeddedFilmstripOf (RotaryKnob::Type type)
{
    switch (type)
    {
        case RotaryKnob::Big:
            return { BinaryData::big_kelvo_png, BinaryData::big_kelvo_pngSize };
        case RotaryKnob::Medium:
            return { BinaryData::medium_kelvo_png, BinaryData::medium_kelvo_pngSize };
        case RotaryKnob::Analog:
            return { BinaryData::Analog_Slider_128_png, BinaryData::Analog_Slider_128_pngSize };
        default:
            return { nullptr, 0 };
    }
}

/** The image cache's key for a scaled filmstrip: negative, where the keys of pictures the cache
    decodes itself are their (positive) addresses. */
juce::int64 scaledFilmstripKey (RotaryKnob::Type type, juce::Rectangle<int> frameSize)
{
    return -(((juce::int64) type + 1) << 40 | (juce::int64) frameSize.getWidth() << 20 | frameSize.getHeight());
}
} // namespace

RotaryKnob::RotaryKnob (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, Type type)
{
    lookAndFeel.setFilmstrip (type, type == Medium);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    attachTo (apvts, parameterID);
    setLookAndFeel (&lookAndFeel);
}

RotaryKnob::~RotaryKnob()
{
    setLookAndFeel (nullptr);
}

void RotaryKnob::resized()
{
    SliderBase::resized();
    lookAndFeel.prepareFrames (getWidth(), getHeight(), mainDisplayScale());
}

juce::Image RotaryKnob::scaledFilmstripFor (Type type, juce::Rectangle<int> frameSize)
{
    const auto filmstrip = embeddedFilmstripOf (type);

    if (filmstrip.data == nullptr || frameSize.isEmpty())
        return {};

    const auto key = scaledFilmstripKey (type, frameSize);
    auto scaled = juce::ImageCache::getFromHashCode (key);

    if (scaled.isValid())
        return scaled;

    const auto whole = juce::ImageFileFormat::loadFrom (filmstrip.data, (size_t) filmstrip.size);

    if (! whole.isValid())
        return {};

    const auto side = whole.getWidth();
    const auto count = whole.getHeight() / side;
    const auto width = frameSize.getWidth();
    const auto height = frameSize.getHeight();
    scaled = juce::Image (juce::Image::ARGB, width, height * count, true);
    juce::Image frameImage (juce::Image::ARGB, width, height, false);
    juce::Graphics strip (scaled);

    for (int frame = 0; frame < count; ++frame)
    {
        // Each frame is stretched in an image of its own, as a paint stretches it near the
        // origin (far down the strip the resampling's positions would round differently), then
        // copied into place unchanged.
        frameImage.clear (frameImage.getBounds());
        {
            juce::Graphics g (frameImage);
            g.drawImage (whole, 0, 0, width, height, 0, frame * side, side, side);
        }
        strip.drawImageAt (frameImage, 0, frame * height);
    }

    juce::ImageCache::addImageToCache (scaled, key);
    return scaled;
}

void RotaryKnob::RotaryLookAndFeel::setFilmstrip (Type newType, bool shouldShowValueText)
{
    type = newType;
    hasFilmstrip = embeddedFilmstripOf (newType).data != nullptr;
    showValueText = shouldShowValueText;
    frames = {};
    frameSize = {};
    frameCount = 0;
}

void RotaryKnob::RotaryLookAndFeel::prepareFrames (int width, int height, float scale)
{
    const auto size = (juce::Rectangle<float> ((float) width, (float) height) * scale).toNearestInt();

    if (! hasFilmstrip || size.isEmpty() || size == frameSize)
        return;

    frames = scaledFilmstripFor (type, size);
    frameSize = size;
    frameCount = frames.isValid() ? frames.getHeight() / size.getHeight() : 0;
}

void RotaryKnob::RotaryLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float,
                                                      float, float, juce::Slider& slider)
{
    if (hasFilmstrip)
    {
        // The plain position in the range, not the skewed one the drag follows.
        const auto start = slider.getMinimum();
        const auto proportion = (slider.getValue() - start) / (slider.getMaximum() - start);
        drawFrame (g, width, height, proportion);
    }

    if (showValueText)
        drawValueText (g, slider, height);
}

void RotaryKnob::RotaryLookAndFeel::drawFrame (juce::Graphics& g, int width, int height, double proportion)
{
    // The frames are made for the pixels the knob covers, so that drawing one is a plain copy.
    prepareFrames (width, height, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (frameCount == 0)
        return;

    // Rounded up, so the first frame shows only at the very start of the range.
    const auto index = static_cast<int> (std::ceil ((frameCount - 1.0) * proportion));
    const auto frameHeight = frameSize.getHeight();

    g.drawImage (frames, 0, 0, width, height, 0, index * frameHeight, frameSize.getWidth(), frameHeight);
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
