#pragma once

#include "ArtworkCatalogue.h"

namespace kelvo::artwork
{
/** A sheet that shows every picture the way the editor shows it: scaled to its display size
    with the framework's own image drawing. The stereo panel is also shown with the knobs,
    switches and pad in place, to judge how the pieces sit together. */
juce::Image renderMontage (const std::vector<Artwork>& catalogue, const ArtworkFonts& fonts);
} // namespace kelvo::artwork
