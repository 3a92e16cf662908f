#pragma once

#include "VUMeter.h"
#include "controls/Buttons.h"
#include "controls/RotaryKnob.h"
#include "controls/TextSlider.h"
#include "controls/ThresholdSlider.h"
#include "controls/XYSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The control panel of one compressor section: its knobs, switch, text sliders, transfer-curve
    pad, threshold lines and the input meter with a threshold line over each bar. It paints
    nothing itself (the picture and the analyser behind it show through) and keeps no state:
    every control is bound to the section's parameters through its own attachment, so a hidden
    panel still follows automation and preset loads.

    The controls are public because the editor reads their values for the texts it paints. */
class CompressorGUI : public juce::Component
{
public:
    enum CompressorType
    {
        Stereo = 0,
        Mid = 1,
        Side = 2
    };

    CompressorGUI (juce::AudioProcessorValueTreeState& apvts,
                   CompressorType type,
                   juce::Atomic<float>& levelLeft,
                   juce::Atomic<float>& levelRight);
    ~CompressorGUI() override;

    void resized() override;

    /** Moves the pad and the meter together, as a fraction of the panel width. */
    const float meterXOffset = 0.01f;

    std::unique_ptr<RotaryKnob> thresholdKnob;
    std::unique_ptr<RotaryKnob> makeUpKnob;
    std::unique_ptr<RotaryKnob> ratioKnob;
    std::unique_ptr<RotaryKnob> attackKnob;
    std::unique_ptr<RotaryKnob> releaseKnob;
    std::unique_ptr<RotaryKnob> wetKnob;
    std::unique_ptr<ImageToggleButton> autoGainButton;
    std::unique_ptr<TextSlider> kneeSlider;
    std::unique_ptr<TextSlider> sidechainSlider;
    std::unique_ptr<XYSlider> xySlider;
    std::unique_ptr<ThresholdSlider> thresholdSlider;
    std::unique_ptr<ThresholdSlider> leftMeterThresholdSlider;
    std::unique_ptr<ThresholdSlider> rightMeterThresholdSlider;
    VUMeter meter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorGUI)
};
