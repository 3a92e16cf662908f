#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::artwork
{
/** The faces the pictures write their captions in, read from font files. The generator runs
    at build time without a display, so the faces come from files, never from the system's font
    list. */
class ArtworkFonts
{
public:
    /** Loads both faces; check isValid() before use. */
    ArtworkFonts (const juce::File& lightFaceFile, const juce::File& captionFaceFile);

    bool isValid() const;

    /** What went wrong when a face could not be read. */
    juce::String getError() const { return error; }

    /** The plug-in's own text face (the one it embeds), at a height in pixels. */
    juce::Font light (float height) const;

    /** A heavier cut of the same family, for captions that must survive being scaled down. */
    juce::Font caption (float height) const;

private:
    juce::Typeface::Ptr load (const juce::File& file);

    juce::String error;
    juce::Typeface::Ptr lightFace;
    juce::Typeface::Ptr captionFace;
};
} // namespace kelvo::artwork
