/*
 * Builds the plug-in's parameter layout: the global gain, curve, mode and oversampling parameters
 * first, then three identical compressor sections with their own id and name prefixes, then the
 * output gain. Every parameter gets parameterVersionHint through idFor. The float ones take their
 * ranges from one Ranges instance, whose skews put chosen values at mid-travel. The processor
 * looks up the ids built here by prefix and suffix, so renaming one leaves its lookup null.
 */
#include "PluginParameter.h"

#include "TextConverter.h"

namespace qo
{
namespace
{
    using Range = juce::NormalisableRange<float>;
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    /** The skew that puts `centre` in the middle of the control's travel. */
    float skewForCentre (float start, float end, float centre)
    {
        // Solves proportion = ((v - start) / (end - start))^skew for a proportion of 0.5 at v =
        // centre; for gain, 0 to 4 with centre 1, that gives log 0.5 / log 0.25 = 0.5. The centre
        // must lie strictly between start and end, or the logarithm is zero or undefined.
        return std::log (0.5f) / std::log ((centre - start) / (end - start));
    }

    struct Ranges
    {
        Range gain { 0.0f, 4.0f, 0.01f, skewForCentre (0.0f, 4.0f, 1.0f) };
        Range threshold { -40.0f, 0.0f, 0.01f, 1.0f };
        // Puts a ratio of 10 at mid-travel.
        Range ratio { 1.0f, ratioMaximum, 0.01f, skewForCentre (1.0f, ratioMaximum, 10.0f) };
        Range knee { 0.0f, 9.0f, 0.01f, 1.0f };
        // Times span 0.1 to 1000 with 50 at mid-travel, which gives a skew of about 0.23.
        Range time { 0.1f, 1000.0f, 0.1f, skewForCentre (0.1f, 1000.0f, 50.0f) };
        // Make-up runs from unity to 10^1.5, about 31.6 in linear gain.
        Range makeUp { 1.0f, std::pow (10.0f, 1.5f), 0.01f, 1.0f };
        Range wet { 0.0f, 1.0f, 0.01f, 1.0f };
        // The cutoff runs from 20 to 350 with 200 at mid-travel, which gives a skew of about 1.14.
        Range sidechain { 20.0f, 350.0f, 0.1f, skewForCentre (20.0f, 350.0f, 200.0f) };
    };

    juce::ParameterID idFor (const juce::String& id)
    {
        return { id, parameterVersionHint };
    }

    template <typename Converter>
    std::unique_ptr<juce::AudioParameterFloat> floatWithText (const juce::String& id, const juce::String& name,
                                                               const Range& range, float defaultValue, Converter)
    {
        // Converter is passed only for its type: two default-constructed copies serve as the
        // value-to-text and text-to-value functions, so each converter type must work both ways.
        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withStringFromValueFunction (Converter {})
                                    .withValueFromStringFunction (Converter {});
        return std::make_unique<juce::AudioParameterFloat> (idFor (id), name, range, defaultValue, attributes);
    }

    std::unique_ptr<juce::AudioParameterFloat> plainFloat (const juce::String& id, const juce::String& name,
                                                           const Range& range, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (idFor (id), name, range, defaultValue);
    }

    std::unique_ptr<juce::AudioParameterChoice> choice (const juce::String& id, const juce::String& name,
                                                        const juce::StringArray& items, int defaultIndex)
    {
        return std::make_unique<juce::AudioParameterChoice> (idFor (id), name, items, defaultIndex);
    }

    std::unique_ptr<juce::AudioParameterBool> toggle (const juce::String& id, const juce::String& name)
    {
        return std::make_unique<juce::AudioParameterBool> (idFor (id), name, false);
    }

    /** The nine parameters of one compressor section: ids carry the section's prefix, names
        carry the display prefix ("" for the stereo section). */
    void addSection (Layout& layout, const Ranges& ranges, const juce::String& prefix, const juce::String& namePrefix)
    {
        // The MakeUp id and its Makeup display name differ in case; only the id has to match the
        // processor's lookup.
        layout.add (plainFloat (prefix + "Threshold", namePrefix + "Threshold", ranges.threshold, 0.0f),
                    floatWithText (prefix + "Ratio", namePrefix + "Ratio", ranges.ratio, 1.0f, RatioTextConverter {}),
                    plainFloat (prefix + "Knee", namePrefix + "Knee", ranges.knee, 0.0f),
                    floatWithText (prefix + "Attack", namePrefix + "Attack", ranges.time, 100.0f,
                                   TimeMillisecondsTextConverter {}),
                    floatWithText (prefix + "Release", namePrefix + "Release", ranges.time, 100.0f,
                                   TimeMillisecondsTextConverter {}),
                    floatWithText (prefix + "MakeUp", namePrefix + "Makeup", ranges.makeUp, 1.0f, GainTextConverter {}),
                    floatWithText (prefix + "Wet", namePrefix + "Wet", ranges.wet, 1.0f, PercentTextConverter {}),
                    toggle (prefix + "AutoGain", namePrefix + "Auto MakeUp"),
                    floatWithText (prefix + "Sidechain", namePrefix + "Sidechain", ranges.sidechain, 20.0f,
                                   FrequencyTextConverter {}));
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameters()
{
    const Ranges ranges;
    Layout layout;

    // These six parameters come first in the order the host lists.
    layout.add (floatWithText ("inGain", "Input Gain", ranges.gain, 1.0f, GainTextConverter {}),
                choice ("curve", "Curve", compressorCurves, 1),
                toggle ("midSideMode", "Mode"),
                toggle ("midSideProcess", "Process"),
                choice ("oversampling", "OverSampling", oversampling, 0),
                // Published and stored beside "oversampling" since the first release; presets and
                // host projects carry it, so it stays although nothing reads it.
                choice ("OverSampling", "OverSampling", oversampling, 0));

    // Three sections of nine add 27, which makes 34 with the six above and the output gain below.
    addSection (layout, ranges, "stereo", "");
    addSection (layout, ranges, "mid", "Mid - ");
    addSection (layout, ranges, "side", "Side - ");

    layout.add (floatWithText ("outGain", "Output Gain", ranges.gain, 1.0f, GainTextConverter {}));
    return layout;
}

} // namespace qo
