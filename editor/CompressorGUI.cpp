/*
 * Builds one compressor section's controls from the section's parameter ids and lays them out as
 * fractions of the panel's size. SectionIds maps the section type to a name prefix and to the
 * ratio id that the pad drives. The constructor creates each control with those ids and adds all
 * the children in a fixed order, which sets how they stack. resized then places them and derives
 * the two meter threshold lines from the meter's bounds, so the meter must be placed before those
 * lines.
 */
#include "CompressorGUI.h"

#include "engine/PluginParameter.h"

namespace
{
constexpr int textSliderPopupXOffset = -20;

/** The ids of one section's parameters. */
struct SectionIds
{
    // Any type other than Mid or Side gets the stereo prefix and the stereo ratio id.
    explicit SectionIds (CompressorGUI::CompressorType type)
        : prefix (type == CompressorGUI::Mid ? "mid" : type == CompressorGUI::Side ? "side" : "stereo"),
          ratio (type == CompressorGUI::Mid ? qo::ParamID::midRatio : type == CompressorGUI::Side ? qo::ParamID::sideRatio : qo::ParamID::stereoRatio)
    {
    }

    // Joins the prefix and a name: Mid with "Threshold" gives "midThreshold".
    juce::String operator() (const char* name) const { return prefix + name; }

    juce::String prefix;
    juce::String ratio;
};
} // namespace

CompressorGUI::CompressorGUI (juce::AudioProcessorValueTreeState& apvts,
                              CompressorType type,
                              juce::Atomic<float>& levelLeft,
                              juce::Atomic<float>& levelRight)
    : meter (levelLeft, levelRight, true)
{
    const SectionIds id (type);

    thresholdKnob = std::make_unique<RotaryKnob> (apvts, id ("Threshold"), RotaryKnob::Big);
    makeUpKnob = std::make_unique<RotaryKnob> (apvts, id ("MakeUp"), RotaryKnob::Big);
    ratioKnob = std::make_unique<RotaryKnob> (apvts, id ("Ratio"), RotaryKnob::Medium);
    attackKnob = std::make_unique<RotaryKnob> (apvts, id ("Attack"), RotaryKnob::Medium);
    releaseKnob = std::make_unique<RotaryKnob> (apvts, id ("Release"), RotaryKnob::Medium);
    wetKnob = std::make_unique<RotaryKnob> (apvts, id ("Wet"), RotaryKnob::Analog);
    autoGainButton = std::make_unique<ImageToggleButton> (apvts, id ("AutoGain"), ImageToggleButton::Small);
    kneeSlider = std::make_unique<TextSlider> (apvts, id ("Knee"), textSliderPopupXOffset);
    sidechainSlider = std::make_unique<TextSlider> (apvts, id ("Sidechain"), textSliderPopupXOffset);
    // The pad's vertical axis drives the ratio id taken from qo::ParamID, not a prefixed name.
    xySlider = std::make_unique<XYSlider> (apvts, id ("Threshold"), id.ratio);
    // These three threshold controls and the threshold knob share one parameter, each through its
    // own attachment, so moving one of them moves the others.
    thresholdSlider = std::make_unique<ThresholdSlider> (apvts, id ("Threshold"), true);
    leftMeterThresholdSlider = std::make_unique<ThresholdSlider> (apvts, id ("Threshold"), false);
    rightMeterThresholdSlider = std::make_unique<ThresholdSlider> (apvts, id ("Threshold"), false);

    // Back to front: the meter threshold lines come last so that they take the mouse over the
    // meter's bars.
    const std::initializer_list<juce::Component*> children {
        thresholdKnob.get(), makeUpKnob.get(), ratioKnob.get(), attackKnob.get(), releaseKnob.get(),
        wetKnob.get(), autoGainButton.get(), kneeSlider.get(), sidechainSlider.get(), xySlider.get(),
        thresholdSlider.get(), &meter, leftMeterThresholdSlider.get(), rightMeterThresholdSlider.get()
    };

    // Each child is added above the ones before it, so the list order decides which control takes
    // a click where controls overlap.
    for (auto* child : children)
        addAndMakeVisible (child);
}

CompressorGUI::~CompressorGUI() = default;

void CompressorGUI::resized()
{
    thresholdKnob->setBoundsRelative (0.025f, 0.135f, 0.067f, 0.234f);
    makeUpKnob->setBoundsRelative (0.025f, 0.595f, 0.067f, 0.234f);
    ratioKnob->setBoundsRelative (0.152f, 0.045f, 0.053f, 0.18f);
    attackKnob->setBoundsRelative (0.153f, 0.39f, 0.053f, 0.18f);
    releaseKnob->setBoundsRelative (0.153f, 0.74f, 0.054f, 0.18f);
    autoGainButton->setBoundsRelative (0.01f, 0.938f, 0.015f, 0.06f);
    xySlider->setBoundsRelative (meterXOffset + 0.298f, 0.159f, 0.142f, 0.5f);
    wetKnob->setBoundsRelative (0.9034f, 0.75f, 0.063f, 0.2f);
    kneeSlider->setBoundsRelative (0.79f, 0.675f, 0.14f, 0.09f);
    thresholdSlider->setBoundsRelative (0.495f, 0.1f, 0.345f, 0.6f);
    sidechainSlider->setBoundsRelative (0.79f, 0.8315f, 0.08f, 0.1f);
    meter.setBoundsRelative (meterXOffset + 0.269f, 0.159f, 0.018f, 0.5f);

    // One threshold line over each of the flat meter's bars, which are 0.4 of its width.
    const auto meterBounds = meter.getBounds();
    // For an 18 px meter, barWidth is roundToInt(7.2) = 7; jmin keeps it within the meter's width.
    const auto barWidth = juce::jmin (meterBounds.getWidth(), juce::roundToInt (0.4f * (float) meterBounds.getWidth()));
    leftMeterThresholdSlider->setBounds (meterBounds.withWidth (barWidth));
    // The right line covers the meter's last barWidth pixels: with a width of 18 and a barWidth of
    // 7, it starts 11 px in.
    rightMeterThresholdSlider->setBounds (meterBounds.withTrimmedLeft (meterBounds.getWidth() - barWidth));
}
