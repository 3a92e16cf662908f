#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <ostream>

namespace kelvo::test
{

/** Paints `component` (and its children) into a new ARGB image of its size, at scale 1. */
juce::Image paintToImage (juce::Component& component);

/** The sum of the differences of a's and b's four channels (0..1020). */
int channelDistance (juce::Colour a, juce::Colour b);

/** True when both images have the same size and the same colours, alpha aside (a display's
    capture has none). */
bool samePixels (const juce::Image& a, const juce::Image& b);

/** True when every channel of a and b differs by at most `tolerance` (0..255). */
bool coloursMatch (juce::Colour a, juce::Colour b, int tolerance = 2);

/** How many pixels of `area` (clipped to the image) match `colour` within `tolerance`. */
int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2);

/** How many pixels of `area` are close to `colour` in hue and brighter than the background
    they sit on: what anti-aliased text of that colour leaves behind. A pixel counts when its
    distance to `colour` is smaller than its distance to `background`. */
int countPixelsNearer (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, juce::Colour background);

/** The bounding box of the pixels of `area` that match `colour` within `tolerance`; empty when none do. */
juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2);

} // namespace kelvo::test

namespace juce
{
// So that failed colour expectations print as 0xAARRGGBB.
inline void PrintTo (const Colour& colour, std::ostream* os) { *os << "0x" << colour.toDisplayString (true).toStdString(); }
} // namespace juce
