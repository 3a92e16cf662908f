/*
 * Paints through the software renderer while noting each drawn image's first pixel address, size
 * and transform, and each glyph with its font. recordPaint runs a component's paint through a
 * recorder into a fresh transparent ARGB image. areaWithin maps a recorded address back to a
 * rectangle of a larger image.
 */
#include "DrawingRecorder.h"

namespace kelvo::test
{

DrawingRecorder::DrawingRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target)
{
}

void DrawingRecorder::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    images.push_back ({ pixels.data, pixels.width, pixels.height, transform });
    juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
}

void DrawingRecorder::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    glyphs.add (glyphNumber);
    glyphFont = getFont();
    juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
}

juce::Rectangle<int> DrawingRecorder::DrawnImage::areaWithin (const juce::Image& whole) const
{
    const juce::Image::BitmapData wholePixels (whole, juce::Image::BitmapData::readOnly);
    const auto offset = firstPixel - wholePixels.data;

    // An address before the whole image's pixels or past its last row is not part of it, so the
    // result is empty.
    if (offset < 0 || offset >= static_cast<std::ptrdiff_t> (wholePixels.lineStride) * wholePixels.height)
        return {};

    // If lineStride is 400 and pixelStride is 4, an offset of 4008 gives row 10 and column 8 / 4 =
    // 2.
    const auto row = static_cast<int> (offset / wholePixels.lineStride);
    const auto column = static_cast<int> (offset % wholePixels.lineStride) / wholePixels.pixelStride;
    return { column, row, width, height };
}

juce::Rectangle<float> DrawingRecorder::DrawnImage::destination() const
{
    return juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height)).transformedBy (transform);
}

RecordedPaint recordPaint (juce::Component& component)
{
    // At least 1 by 1, so a component with zero width or height still gets an image to paint into.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true);
    DrawingRecorder recorder (image);

    {
        juce::Graphics g (recorder);
        component.paintEntireComponent (g, true);
    }

    return { image, recorder.images, recorder.glyphs, recorder.glyphFont };
}

juce::Array<int> glyphsOf (const juce::Font& font, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // Spaces are removed first because white space is never drawn, so its glyphs would never be
    // recorded.
    font.getGlyphPositions (text.removeCharacters (" "), glyphs, offsets);
    return glyphs;
}

juce::Rectangle<int> boundsOfVisible (const juce::Image& image, juce::Rectangle<int> area, int minimumAlpha)
{
    const auto clipped = area.getIntersection (image.getBounds());
    juce::Rectangle<int> found;

    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > minimumAlpha)
                found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });

    return found;
}

} // namespace kelvo::test
