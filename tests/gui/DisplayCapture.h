#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::test
{

/** What the display shows in `screenArea` (screen pixels), read back from the X server: what the
    windows on it have actually painted, windows embedded in them (a hosted plug-in's) included.
    An RGB image; invalid when the display cannot be read. */
juce::Image captureDisplay (juce::Rectangle<int> screenArea);

/** The colour the display shows at one screen pixel; transparent black when it cannot be read. */
juce::Colour displayedColourAt (juce::Point<int> screenPosition);

} // namespace kelvo::test
