#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::artwork
{
/** The faders' thumb: a light grey disc with a black rim and a faint shadow below it. */
juce::Image renderSliderThumb (int width, int height);

/** One row of the transfer-curve pad's ground, tiled by the pad: opaque dark blue-grey columns
    that vary a few steps, so the pad shows a faint vertical grain. The grain comes from a
    seeded generator, so every build makes the same row. */
juce::Image renderPadStrip (int width, int height);
} // namespace kelvo::artwork
