#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scale of the main display, 1 where there is none: the scale a window's pictures are made
    for before the window is on a display. */
inline float mainDisplayScale()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;

    return 1.0f;
}
