#pragma once

#include "ArtworkFonts.h"

namespace kelvo::artwork
{
/** The preset bar's pictures: the arrow buttons beside the preset list, the save and delete
    icons the bar's buttons draw next to their words, and whole save and delete buttons. */

enum class ButtonState
{
    normal,
    over,
    down
};

enum class ArrowDirection
{
    previous,
    next
};

/** An arrow button; over lights it up. */
juce::Image renderArrowButton (int width, int height, ArrowDirection direction, bool over);

/** A floppy-disk icon: light when normal, with a blue label when over, dark when down (for the
    light-blue pressed button). */
juce::Image renderSaveIcon (int size, ButtonState state);

/** A waste-bin icon: light, or dark when down. */
juce::Image renderDeleteIcon (int size, ButtonState state);

/** A whole preset button: rounded panel, icon and word, in the colours of the state. */
juce::Image renderPresetButton (int width, int height, bool isSave, ButtonState state, const ArtworkFonts& fonts);
} // namespace kelvo::artwork
