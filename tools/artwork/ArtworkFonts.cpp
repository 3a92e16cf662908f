/*
 * Reads two typefaces from font files when constructed and hands out fonts of either face at a
 * pixel height. Each failed load adds one line to the error text and leaves that face null, so
 * isValid() stays false unless both faces loaded.
 */
#include "ArtworkFonts.h"

namespace kelvo::artwork
{
// error is declared before both faces, so it is already constructed when load() appends to it from
// this initialiser list.
ArtworkFonts::ArtworkFonts (const juce::File& lightFaceFile, const juce::File& captionFaceFile) :
    lightFace (load (lightFaceFile)), captionFace (load (captionFaceFile))
{
}

bool ArtworkFonts::isValid() const
{
    return lightFace != nullptr && captionFace != nullptr;
}

juce::Font ArtworkFonts::light (float height) const
{
    return juce::Font (lightFace).withHeight (height);
}

juce::Font ArtworkFonts::caption (float height) const
{
    return juce::Font (captionFace).withHeight (height);
}

juce::Typeface::Ptr ArtworkFonts::load (const juce::File& file)
{
    juce::MemoryBlock data;

    // An empty file counts as unreadable, so the typeface factory never sees an empty block.
    if (! file.loadFileAsData (data) || data.isEmpty())
    {
        error << "cannot read the font file " << file.getFullPathName() << "\n";
        return nullptr;
    }

    auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

    if (face == nullptr)
        error << "not a font the framework can read: " << file.getFullPathName() << "\n";

    return face;
}
} // namespace kelvo::artwork
