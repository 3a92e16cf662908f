#include "VUMeter.h"

VUMeter::VUMeter (juce::Atomic<float>& levelLeftToShow, juce::Atomic<float>& levelRightToShow, bool useFlatStyle) :
    levelLeft (levelLeftToShow),
    levelRight (levelRightToShow),
    flatStyle (useFlatStyle)
{
    // At 0 both bars start full, so the first paints ease them down to the real level.
    leftSmoother.reset (rampSteps);
    rightSmoother.reset (rampSteps);
}

VUMeter::~VUMeter() = default;

void VUMeter::resized()
{
    meterWidth = static_cast<float> (getWidth());
    halfWidth = 0.5f * meterWidth;
    gradientBarWidth = 0.14f * meterWidth;
    rightBarX = 0.86f * meterWidth;
    meterHeight = static_cast<float> (getHeight());
    quarterHeight = 0.25f * meterHeight;
    eighthHeight = 0.125f * meterHeight;
}

float VUMeter::nextDepth (DepthSmoother& smoother, float level)
{
    // gainToDecibels gives the floor for 0, negative and NaN levels alike.
    const auto decibels = juce::Decibels::gainToDecibels (level, floorDb);
    smoother.setTargetValue (static_cast<float> (juce::roundToInt (-decibels)));
    return juce::jmax (0.0f, smoother.getNextValue());
}

void VUMeter::paint (juce::Graphics& g)
{
    leftAttenuation = nextDepth (leftSmoother, levelLeft.get());
    rightAttenuation = nextDepth (rightSmoother, levelRight.get());

    if (flatStyle)
        paintFlat (g);
    else
        paintGradient (g);
}

// Every bar keeps the meter's full height, reaching past the bottom edge; the clip cuts it off.
void VUMeter::paintFlat (juce::Graphics& g) const
{
    const auto barWidth = flatBarWidthRatio * static_cast<float> (getWidth());
    const auto rightX = meterWidth - barWidth;

    g.setColour (juce::Colour (trackColour));
    g.fillRect (0.0f, 0.0f, barWidth, meterHeight);
    g.fillRect (rightX, 0.0f, barWidth, meterHeight);

    g.setColour (juce::Colour (flatBarColour));
    g.fillRect (0.0f, barTop (leftAttenuation), barWidth, meterHeight);
    g.fillRect (rightX, barTop (rightAttenuation), barWidth, meterHeight);
}

void VUMeter::paintGradient (juce::Graphics& g) const
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (bottomColour), halfWidth, meterHeight,
                                             juce::Colour (quarterColour), halfWidth, quarterHeight, false));
    fillGradientBars (g);

    // The red pass repaints only the top quarter, where the first pass has already reached yellow.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (0, 0, getWidth(), juce::jmin (static_cast<int> (quarterHeight), getHeight()));
    g.setGradientFill (juce::ColourGradient (juce::Colour (quarterColour), halfWidth, quarterHeight,
                                             juce::Colour (topColour), halfWidth, eighthHeight, false));
    fillGradientBars (g);
}

void VUMeter::fillGradientBars (juce::Graphics& g) const
{
    g.fillRoundedRectangle (0.0f, barTop (leftAttenuation), gradientBarWidth, meterHeight, gradientCornerSize);
    g.fillRoundedRectangle (rightBarX, barTop (rightAttenuation), gradientBarWidth, meterHeight, gradientCornerSize);
}
