#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::artwork
{
/** The arc a knob's pointer sweeps, in radians clockwise from twelve o'clock. These are the
    framework slider's default rotary angles: the knobs keep those defaults, so the pictures
    must match them or the pointer would disagree with the drag. */
struct RotaryArc
{
    static constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
    static constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;
};

/** Position of a frame along the strip: 0 for the first frame, 1 for the last. A strip of one
    frame shows the start of the range. Indices outside the strip are clamped to it. */
float frameProportion (int frameIndex, int frameCount);

/** The pointer angle of a frame: the arc's start at frame 0, its end at the last frame and
    evenly spaced in between. */
float frameAngle (int frameIndex, int frameCount);

/** A point at the given radius and angle (clockwise from twelve o'clock) around a centre. */
juce::Point<float> pointOnArc (juce::Point<float> centre, float radius, float angle);
} // namespace kelvo::artwork
