/*
 * Implements the shading helpers with plain JUCE drawing calls. innerShadow builds on dropShadow.
 * fillVertical, bevelEdge and drawTrackedText leave their colour, gradient or font set on the
 * context, so callers set their own before the next fill.
 */
#include "Shading.h"

namespace kelvo::artwork::shading
{
juce::Image makeImage (int width, int height, bool withAlpha)
{
    // The true argument clears the pixels, so ARGB images start fully transparent. The image is a
    // software image rather than a native one.
    return juce::Image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true,
                        juce::SoftwareImageType());
}

void dropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                 juce::Point<float> offset)
{
    // DropShadow takes an integer radius. For example, 2.6 rounds to 3, and anything below 1.5
    // becomes 1. The offset is also rounded to whole pixels.
    const auto blur = juce::jmax (1, juce::roundToInt (radius));
    juce::DropShadow (colour, blur, offset.roundToInt()).drawForPath (g, shape);
}

void innerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                  juce::Point<float> offset)
{
    // The margin puts the frame's outer edge beyond the reach of the blur and offset. For radius 2
    // and offset (0, 1), the margin is 6 + 1 + 2 = 9.
    const auto margin = radius * 3.0f + offset.getDistanceFromOrigin() + 2.0f;

    // The area around the shape casts the shadow; only the part that falls inside is kept.
    juce::Path surround;
    surround.addRectangle (shape.getBounds().expanded (margin));
    surround.addPath (shape);
    // Even-odd turns the shape into a hole in the frame, so the shadow comes from the frame's
    // inner edge.
    surround.setUsingNonZeroWinding (false);

    // The clip is restored when saved goes out of scope, so the caller's drawing area is left as
    // it was.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (shape);
    dropShadow (g, surround, colour, radius, offset);
}

void fillVertical (juce::Graphics& g, const juce::Path& shape, float top, float bottom, juce::Colour topColour,
                   juce::Colour bottomColour)
{
    g.setGradientFill (juce::ColourGradient::vertical (topColour, top, bottomColour, bottom));
    g.fillPath (shape);
}

void bevelEdge (juce::Graphics& g, const juce::Path& shape, float thickness, juce::Colour light, juce::Colour dark)
{
    const auto bounds = shape.getBounds();
    g.setGradientFill (juce::ColourGradient::vertical (light, bounds.getY(), dark, bounds.getBottom()));
    // The stroke is centred on the outline, so half its thickness falls outside the shape.
    g.strokePath (shape, juce::PathStrokeType (thickness));
}

juce::Path roundedRect (juce::Rectangle<float> area, float cornerSize)
{
    juce::Path p;
    p.addRoundedRectangle (area, cornerSize);
    return p;
}

juce::Path ellipse (juce::Rectangle<float> area)
{
    juce::Path p;
    p.addEllipse (area);
    return p;
}

juce::Path disc (juce::Point<float> centre, float radius)
{
    return ellipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
                      juce::Colour colour, juce::Justification justification, float tracking)
{
    font.setExtraKerningFactor (tracking);
    g.setFont (font);
    g.setColour (colour);
    // False turns off ellipses, so text that does not fit is cut off rather than shortened with
    // dots.
    g.drawText (text, area, justification, false);
}
} // namespace kelvo::artwork::shading
