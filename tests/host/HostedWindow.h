#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::test
{

/** The top bar's fill, which the plug-in paints across its window's whole width: seen at both
    ends on the display, the hosted window shows its own paint. */
inline const juce::Colour topBarColour { 0xff242832 };

} // namespace kelvo::test
