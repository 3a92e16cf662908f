/*
 * Reads screen pixels back from the X server and turns them into a JUCE RGB image. Each call opens
 * its own Xlib connection and closes it again. captureDisplay fetches the area of the root window
 * as a ZPixmap image, then rebuilds each pixel from the visual's red, green and blue masks through
 * channelOf. displayedColourAt is a 1-by-1 capture.
 */
#include "DisplayCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace kelvo::test
{
namespace
{
    /** The position of a channel's lowest bit in a visual's mask, and the channel's value. */
    juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
    {
        // A zero mask would make the search for its lowest bit below never stop.
        if (mask == 0)
            return 0;

        int shift = 0;

        // Finds the mask's lowest set bit: a mask of 0xFF0000 gives a shift of 16, so the red byte
        // lands in 0..255.
        while (((mask >> shift) & 1) == 0)
            ++shift;

        return (juce::uint8) ((pixel & mask) >> shift);
    }
} // namespace

juce::Image captureDisplay (juce::Rectangle<int> screenArea)
{
    // The deleter closes the connection on every return, the early ones included.
    const std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);

    if (display == nullptr || screenArea.isEmpty())
        return {};

    auto* image = XGetImage (display.get(), DefaultRootWindow (display.get()), screenArea.getX(), screenArea.getY(),
                             (unsigned int) screenArea.getWidth(), (unsigned int) screenArea.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    juce::Image captured (juce::Image::RGB, screenArea.getWidth(), screenArea.getHeight(), false);

    for (int y = 0; y < screenArea.getHeight(); ++y)
    {
        for (int x = 0; x < screenArea.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            captured.setPixelAt (x, y, juce::Colour (channelOf (pixel, image->red_mask), channelOf (pixel, image->green_mask),
                                                     channelOf (pixel, image->blue_mask)));
        }
    }

    // The X image is freed once its pixels are copied into the JUCE image.
    XDestroyImage (image);
    return captured;
}

juce::Colour displayedColourAt (juce::Point<int> screenPosition)
{
    const auto pixel = captureDisplay ({ screenPosition.x, screenPosition.y, 1, 1 });
    // A failed read gives an invalid image, reported as transparent black.
    return pixel.isValid() ? pixel.getPixelAt (0, 0) : juce::Colour();
}

} // namespace kelvo::test
