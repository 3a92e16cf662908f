/*
 * Pixel helpers for GUI tests: they paint a component off screen into an image, compare colours
 * channel by channel, and count or bound the pixels of an area that match a colour. The counting
 * and bounding functions share forEachPixel. It clips the area to the image and visits each
 * remaining pixel through one read-only bitmap view.
 */
#include "ImageProbe.h"

#include <cstdlib>

namespace kelvo::test
{
namespace
{
    template <typename Visit>
    void forEachPixel (const juce::Image& image, juce::Rectangle<int> area, Visit&& visit)
    {
        // Clipping keeps every read inside the image; an area wholly outside it visits nothing.
        const auto clipped = area.getIntersection (image.getBounds());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                visit (x, y, pixels.getPixelColour (x, y));
    }
} // namespace

int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
         + std::abs (a.getBlue() - b.getBlue()) + std::abs (a.getAlpha() - b.getAlpha());
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes or positions never match, whatever their pixels.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).withAlpha (1.0f) != b.getPixelAt (x, y).withAlpha (1.0f))
                return false;

    return true;
}

juce::Image paintToImage (juce::Component& component)
{
    // At least 1 by 1, so a component not yet sized still gives a valid image, cleared to
    // transparent before painting.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    // The true makes the paint ignore the component's own alpha level.
    component.paintEntireComponent (g, true);
    return image;
}

bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance
        && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    forEachPixel (image, area, [&] (int, int, juce::Colour pixel) { count += coloursMatch (pixel, colour, tolerance) ? 1 : 0; });
    return count;
}

int countPixelsNearer (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, juce::Colour background)
{
    int count = 0;
    forEachPixel (image, area, [&] (int, int, juce::Colour pixel) {
        // Ties count as background, so a pixel exactly halfway between the two colours is not
        // counted.
        count += channelDistance (pixel, colour) < channelDistance (pixel, background) ? 1 : 0;
    });
    return count;
}

juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    juce::Rectangle<int> found;
    bool any = false;

    forEachPixel (image, area, [&] (int x, int y, juce::Colour pixel) {
        if (! coloursMatch (pixel, colour, tolerance))
            return;

        const juce::Rectangle<int> single (x, y, 1, 1);
        // The first match starts the box and each later one widens it by union; with no match the
        // default empty rectangle is returned.
        found = any ? found.getUnion (single) : single;
        any = true;
    });

    return found;
}

} // namespace kelvo::test
