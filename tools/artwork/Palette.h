#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the artwork uses, in one place: change a colour here and every picture that
    shows it follows. The first group is the plug-in's own palette, shared with the code that
    paints the editor; the rest are the shades the pictures build their light and depth from. */
namespace kelvo::artwork::colours
{
// The plug-in's palette.
inline const juce::Colour slateDark {0xFF242832};
inline const juce::Colour slate {0xFF3D434E};
inline const juce::Colour panel {0xFF383C47};
inline const juce::Colour panelOver {0xFF53596A};
inline const juce::Colour accentRed {0xFFF96565};
inline const juce::Colour orange {0xFFFA9673};
inline const juce::Colour lightBlue {0xFF56D0FF};
inline const juce::Colour padStrip {0xFF2A303B};
inline const juce::Colour valueGreen {0xFF78C896};

// Main panel.
inline const juce::Colour backdropTop {0xFF272B35};
inline const juce::Colour backdropBottom {0xFF1D2028};
inline const juce::Colour plateTop {0xFF2F343F};
inline const juce::Colour plateBottom {0xFF292D37};
inline const juce::Colour screenTop {0xFF171A20};
inline const juce::Colour screenBottom {0xFF1C2027};
inline const juce::Colour well {0xFF14161B};
inline const juce::Colour groove {0xFF1E222A};
inline const juce::Colour gridLine {0xFF242830};
inline const juce::Colour gridLineStrong {0xFF2E333D};

// Text on the pictures.
inline const juce::Colour caption {0xFFC4C8D2};
inline const juce::Colour captionDim {0xFF7C8290};
inline const juce::Colour captionFaint {0xFF4E5460};
inline const juce::Colour wordmark {0xFF9AA0AC};

// Knobs and buttons.
inline const juce::Colour knobBodyLight {0xFF4F5562};
inline const juce::Colour knobBodyDark {0xFF1F232A};
inline const juce::Colour knobFace {0xFF2C3039};
inline const juce::Colour knobFaceLight {0xFF383D48};
inline const juce::Colour knobTrack {0xFF171A1F};
inline const juce::Colour pointer {0xFFF2F3F5};
inline const juce::Colour metalLight {0xFFE3E5E9};
inline const juce::Colour metalMid {0xFFB4B8C0};
inline const juce::Colour metalDark {0xFF7D828C};
inline const juce::Colour tick {0xFF5C6270};
inline const juce::Colour iconLight {0xFFE8EAEF};
inline const juce::Colour iconDark {0xFF13171B};
inline const juce::Colour thumbFace {0xFFEDEDED};
inline const juce::Colour thumbShade {0xFFE0E0E0};

// Light and shadow.
inline const juce::Colour shadow {0xFF000000};
inline const juce::Colour highlight {0xFFFFFFFF};
} // namespace kelvo::artwork::colours
