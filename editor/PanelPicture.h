#pragma once

#include "controls/DisplayScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Decodes one of the main panel's embedded pictures and returns it drawn at the size the panel
    shows it, for a display of the given scale.

    The pictures are 4000 x 1080 pixels and the panel 1250 x 338: decoded at full size each would
    hold 17 MB, and every repaint of the area behind the meters and the analyser (60 times a
    second) would resample it again. Drawn once, when the window opens, with the same resampling
    a paint would use, the copy holds a tenth of that and paints as a plain copy of pixels. The
    full-size image is decoded outside the framework's image cache so that it is freed at once. */
juce::Image decodePanelPicture (const void* data, size_t size, juce::Rectangle<int> panelBounds, float displayScale);

/** Hands the memory freed after decoding the window's pictures back to the system. The
    full-size decodes (about 200 MB pass through the allocator while the window opens) are freed
    at once, but the C library keeps many of the freed pages for later allocations: without this
    the open window's process stays about 30 MB larger than what it holds. */
void returnFreedDecodingMemory();
