#pragma once

#include <string>

namespace kelvo
{

/** Corrects the scale points of a plug-in description (Turtle) written by JUCE 7's LV2 wrapper.

    The wrapper declares a parameter's range in real units (lv2:minimum 0, lv2:maximum 3 for a
    four-item choice) but writes each scale point at its normalised position (0, 0.333, 0.667, 1),
    so hosts label the values wrongly ("8x" for 1, which the plug-in reads as "2x"). The wrapper
    writes point i of n at i / (n - 1) of the travel; this moves it to the real value
    minimum + i * (maximum - minimum) / (n - 1). Descriptions without scale points, and blocks
    this does not recognise, are returned unchanged. Running it twice changes nothing more. */
std::string fixScalePointValues (const std::string& turtle);

} // namespace kelvo
