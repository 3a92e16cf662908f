#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The two-bar level meter: the depth of each bar's top below full scale, in whole decibels
    from 0 to 100, eased linearly over five repaints.

    It has no timer: whoever owns it repaints it, and every paint reads the two levels once and
    advances the easing by one step, so a meter that is not painted keeps the depth it last
    showed. The gradient style paints two narrow bars (green, yellow at a quarter of the height
    from the top, red above an eighth) and nothing else; the flat style paints two dark tracks
    with white bars over them. Message thread only. */
class VUMeter : public juce::Component
{
public:
    /** The two levels are linear gains written by the audio thread; they must outlive the meter. */
    VUMeter (juce::Atomic<float>& levelLeft, juce::Atomic<float>& levelRight, bool flatStyle);
    ~VUMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using DepthSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static constexpr int rampSteps = 5;
    static constexpr float floorDb = -100.0f;
    static constexpr float fullDepth = 100.0f;
    static constexpr float flatBarWidthRatio = 0.4f;
    static constexpr float gradientCornerSize = 2.0f;

    static constexpr juce::uint32 trackColour = 0xFF2E303C;
    static constexpr juce::uint32 flatBarColour = 0xFFFFFFFF;
    static constexpr juce::uint32 bottomColour = 0xFF008000;
    static constexpr juce::uint32 quarterColour = 0xFFFFFF00;
    static constexpr juce::uint32 topColour = 0xFFFF0000;

    /** Advances `smoother` towards the depth of `level` and returns the depth to show. */
    static float nextDepth (DepthSmoother& smoother, float level);

    float barTop (float depth) const noexcept { return depth / fullDepth * meterHeight; }

    void paintFlat (juce::Graphics& g) const;
    void paintGradient (juce::Graphics& g) const;
    void fillGradientBars (juce::Graphics& g) const;

    juce::Atomic<float>& levelLeft;
    juce::Atomic<float>& levelRight;
    DepthSmoother leftSmoother;
    DepthSmoother rightSmoother;
    float meterWidth = 0.0f;
    float halfWidth = 0.0f;
    float gradientBarWidth = 0.0f;
    float rightBarX = 0.0f;
    float meterHeight = 0.0f;
    float quarterHeight = 0.0f;
    float eighthHeight = 0.0f;
    float leftAttenuation = 0.0f;
    float rightAttenuation = 0.0f;
    bool flatStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
