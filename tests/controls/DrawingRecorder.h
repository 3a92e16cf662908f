#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kelvo::test
{

/** A software renderer that paints as usual and also notes which images and glyphs it was asked
    to draw, so a test can tell which part of a filmstrip a control showed, or which text it
    wrote, from the drawing itself. */
class DrawingRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct DrawnImage
    {
        /** The drawn pixels' place within `whole` when they are a part of it (a clipped image
            shares its source's pixels); empty when they are not. */
        juce::Rectangle<int> areaWithin (const juce::Image& whole) const;

        /** Where the image landed, in the painted component's coordinates. */
        juce::Rectangle<float> destination() const;

        const juce::uint8* firstPixel = nullptr;
        int width = 0;
        int height = 0;
        juce::AffineTransform transform;
    };

    explicit DrawingRecorder (const juce::Image& target);

    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override;

    std::vector<DrawnImage> images;
    juce::Array<int> glyphs;
    juce::Font glyphFont;
};

/** What painting a component drew: the pixels, the images and the glyphs. */
struct RecordedPaint
{
    juce::Image pixels;
    std::vector<DrawingRecorder::DrawnImage> images;
    juce::Array<int> glyphs;
    juce::Font glyphFont;
};

/** Paints `component` (and its children) through a recorder into a new ARGB image of its size. */
RecordedPaint recordPaint (juce::Component& component);

/** The glyphs `font` uses for `text`, without those of white space (which are never drawn). */
juce::Array<int> glyphsOf (const juce::Font& font, const juce::String& text);

/** The bounding box of the pixels of `area` whose alpha exceeds `minimumAlpha`; empty when none do. */
juce::Rectangle<int> boundsOfVisible (const juce::Image& image, juce::Rectangle<int> area, int minimumAlpha = 128);

} // namespace kelvo::test
