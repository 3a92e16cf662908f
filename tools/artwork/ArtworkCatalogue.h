#pragma once

#include "ArtworkFonts.h"

#include <functional>
#include <vector>

namespace kelvo::artwork
{
/** One picture the plug-in embeds: its file name, its size and kind, and how to draw it. */
struct Artwork
{
    juce::String fileName;
    int width = 0;
    int height = 0;
    bool opaque = false; // opaque pictures are written as RGB, the others as RGBA
    int frames = 1;      // frames of a vertical filmstrip of square frames
    std::function<juce::Image()> render;
};

/** Every picture, in the order the plug-in's resource table lists them, followed by the ones
    the table leaves out. */
std::vector<Artwork> createCatalogue (const ArtworkFonts& fonts);

/** The entry for a file name, or null. */
const Artwork* findArtwork (const std::vector<Artwork>& catalogue, const juce::String& fileName);

/** Renders a picture and checks it against its entry; an empty string when it matches. */
juce::String renderChecked (const Artwork& artwork, juce::Image& result);

/** Writes a PNG through a temporary file, so a failed run leaves no half-written picture. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace kelvo::artwork
