#include "RotaryGeometry.h"

namespace kelvo::artwork
{
float frameProportion (int frameIndex, int frameCount)
{
    if (frameCount <= 1)
        return 0.0f;

    const auto index = juce::jlimit (0, frameCount - 1, frameIndex);
    return (float)index / (float)(frameCount - 1);
}

float frameAngle (int frameIndex, int frameCount)
{
    const auto proportion = frameProportion (frameIndex, frameCount);

    // Exact ends, so the first and last frames sit on the slider's own end angles.
    if (proportion <= 0.0f)
        return RotaryArc::startAngle;
    if (proportion >= 1.0f)
        return RotaryArc::endAngle;

    return RotaryArc::startAngle + proportion * (RotaryArc::endAngle - RotaryArc::startAngle);
}

juce::Point<float> pointOnArc (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}
} // namespace kelvo::artwork
