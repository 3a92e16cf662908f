#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvo::gallery
{
/** A sheet with every kind of control of the plug-in window, drawn by the controls' own classes
    at the size the window gives them and at a few values each, over the part of the window's
    picture they sit on. Each row names the kind and its size; each sample names its value.

    The controls are bound to the parameters of `apvts`, whose values it changes. Message thread
    only; needs no display. */
juce::Image renderControlGallery (juce::AudioProcessorValueTreeState& apvts);
} // namespace kelvo::gallery
