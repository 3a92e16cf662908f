#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::artwork
{
/** Where the large toggle's slide track lies, as fractions of the toggle picture. The main
    panel places the toggles' choice labels from the same numbers, so labels and switch agree
    whatever size the editor gives the toggle. */
struct ToggleGeometry
{
    static juce::Rectangle<float> trackWithin (juce::Rectangle<float> toggleBounds);
    static juce::Rectangle<float> knobWithin (juce::Rectangle<float> toggleBounds, bool on);
};

/** The large mode switch: a slide switch whose knob sits left when off and right when on; the
    track lights up blue when on. */
juce::Image renderLargeToggle (int width, int height, bool on);

/** The small push switch next to a knob: a dark key with an LED that lights blue when on. */
juce::Image renderSmallToggle (int width, int height, bool on);
} // namespace kelvo::artwork
