#include "SliderArt.h"

#include "Palette.h"
#include "Shading.h"

#include <vector>

namespace kelvo::artwork
{
namespace
{
    constexpr juce::int64 grainSeed = 0x4b656c766fLL;

    // Most columns sit at the base colour; a few are a little lighter. The offset runs from a
    // few steps below the base to about ten above it, skewed towards the low end.
    constexpr int grainBelow = 3;
    constexpr int grainAboveRed = 10;
    constexpr int grainAboveGreen = 8;
    constexpr int grainAboveBlue = 10;

    juce::uint8 offsetChannel (juce::uint8 base, float amount, int above)
    {
        return (juce::uint8)juce::jlimit (
            0, 255, (int)base - grainBelow + juce::roundToInt (amount * (float)(grainBelow + above)));
    }
} // namespace

juce::Image renderSliderThumb (int width, int height)
{
    auto image = shading::makeImage (width, height, true);
    juce::Graphics g (image);

    const auto diameter = (float)juce::jmin (width, height - 1) - 1.0f;
    const auto disc =
        juce::Rectangle<float> (diameter, diameter).withCentre ({(float)width * 0.5f, diameter * 0.5f + 0.5f});

    g.setColour (colours::shadow.withAlpha (0.28f));
    g.fillEllipse (disc.translated (0.0f, 1.2f).expanded (0.3f));

    g.setColour (colours::shadow);
    g.fillEllipse (disc);

    const auto face = disc.reduced (2.0f);
    g.setGradientFill (
        juce::ColourGradient::vertical (colours::thumbFace, face.getY(), colours::thumbShade, face.getBottom()));
    g.fillEllipse (face);
    return image;
}

juce::Image renderPadStrip (int width, int height)
{
    auto image = shading::makeImage (width, height, true);
    juce::Random random (grainSeed);
    const auto base = colours::padStrip;

    // Skewed noise, softened across neighbouring columns (wrapping, since the row is tiled) so
    // the grain reads as a brushed surface rather than as stripes.
    std::vector<float> raw ((size_t)width);
    for (auto& value : raw)
    {
        const auto r = random.nextFloat();
        value = r * r * r;
    }

    for (int x = 0; x < width; ++x)
    {
        const auto at = [&raw, width] (int i) { return raw[(size_t)((i + width) % width)]; };
        const auto amount = 0.25f * at (x - 1) + 0.5f * at (x) + 0.25f * at (x + 1);
        const auto colour = juce::Colour (offsetChannel (base.getRed(), amount, grainAboveRed),
                                          offsetChannel (base.getGreen(), amount, grainAboveGreen),
                                          offsetChannel (base.getBlue(), amount, grainAboveBlue));

        for (int y = 0; y < height; ++y)
            image.setPixelAt (x, y, colour);
    }

    return image;
}
} // namespace kelvo::artwork
