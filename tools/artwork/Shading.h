#pragma once

#include <juce_graphics/juce_graphics.h>

/** Small drawing helpers that give the pictures their light and depth. The light comes from
    above: highlights sit on upper edges, shadows fall downwards. Every helper works in the
    image's own pixels, so blurs are computed at full resolution. */
namespace kelvo::artwork::shading
{
/** A cleared software image; opaque pictures are RGB, the rest ARGB. */
juce::Image makeImage (int width, int height, bool withAlpha);

/** A soft shadow of a shape, blurred by the radius and shifted by the offset. */
void dropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                 juce::Point<float> offset);

/** A soft shadow cast inside a shape by its own edge, as in a recess lit from above. */
void innerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                  juce::Point<float> offset);

/** Fills a shape with a vertical gradient over the given span of y. */
void fillVertical (juce::Graphics& g, const juce::Path& shape, float top, float bottom, juce::Colour topColour,
                   juce::Colour bottomColour);

/** Strokes a shape's outline light at the top and dark at the bottom: a raised edge. */
void bevelEdge (juce::Graphics& g, const juce::Path& shape, float thickness, juce::Colour light, juce::Colour dark);

/** A rounded rectangle as a path. */
juce::Path roundedRect (juce::Rectangle<float> area, float cornerSize);

/** An ellipse as a path. */
juce::Path ellipse (juce::Rectangle<float> area);

/** A disc around a centre as a path. */
juce::Path disc (juce::Point<float> centre, float radius);

/** Draws one line of text with extra letter spacing (a fraction of the font height). */
void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
                      juce::Colour colour, juce::Justification justification, float tracking = 0.0f);
} // namespace kelvo::artwork::shading
