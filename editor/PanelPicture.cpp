/*
 * Decodes an embedded picture, redraws it once at the panel's pixel size and, on glibc, returns
 * freed heap pages.
 */
#include "PanelPicture.h"

#if defined(__GLIBC__)
    #include <malloc.h>
#endif

juce::Image decodePanelPicture (const void* data, size_t size, juce::Rectangle<int> panelBounds, float displayScale)
{
    const auto full = juce::ImageFileFormat::loadFrom (data, size);

    if (! full.isValid() || panelBounds.isEmpty())
        return full;

    // Origin dropped, size times scale: a 1250 x 338 panel at scale 2 gives 2500 x 676.
    const auto target = (panelBounds.withZeroOrigin().toFloat() * displayScale).toNearestInt();
    juce::Image scaled (full.getFormat(), target.getWidth(), target.getHeight(), false);

    juce::Graphics g (scaled);
    g.drawImage (full, target.toFloat());
    return scaled;
}

void returnFreedDecodingMemory()
{
#if defined(__GLIBC__)
    malloc_trim (0);
#endif
}
