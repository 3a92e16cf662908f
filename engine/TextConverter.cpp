/*
 * Converts parameter values to display text and typed text back to values, one struct per kind of
 * parameter: each pair formats with one decimal and a unit suffix, and parses by stripping that
 * exact suffix or prefix before reading the number.
 */
#include "TextConverter.h"

#include <cmath>

namespace qo
{
namespace
{
    constexpr int decimalPlaces = 1;

    juce::String withoutSuffix (const juce::String& text, const char* suffix)
    {
        return text.endsWith (suffix) ? text.dropLastCharacters (juce::String (suffix).length()) : text;
    }

    juce::String withoutPrefix (const juce::String& text, const char* prefix)
    {
        return text.startsWith (prefix) ? text.substring (juce::String (prefix).length()) : text;
    }

    juce::String formatted (float value, const char* unit)
    {
        return juce::String (value, decimalPlaces) + unit;
    }
} // namespace

juce::String GainTextConverter::operator() (float value, int) const
{
    // A gain of 0.5 gives 20 x log10 (0.5) = -6.02, shown as "-6.0 dB"; zero, negative gains and
    // anything quieter than -100 dB all show as -100.
    constexpr float floorDb = -100.0f;
    // The comparison is false for NaN as well, which then shows as silence.
    const auto decibels = value > 0.0f ? std::max (20.0f * std::log10 (value), floorDb) : floorDb;
    return formatted (decibels, " dB");
}

float GainTextConverter::operator() (const juce::String& text) const
{
    const auto decibels = withoutSuffix (text, " dB").getFloatValue();
    // The shown floor of -100 dB reads back as gain 0 through the default floor of decibelsToGain.
    return juce::Decibels::decibelsToGain (decibels);
}

juce::String RatioTextConverter::operator() (float value, int) const
{
    if (value > 30.0f)
        return "Limiter";

    // Below 10 one decimal shows (4 gives "1:4.0"); from 10 to 30 the ratio is truncated, so 12.7
    // shows as "1:12".
    if (value < 10.0f)
        return "1:" + juce::String (value, decimalPlaces);

    return "1:" + juce::String (static_cast<int> (value));
}

float RatioTextConverter::operator() (const juce::String& text) const
{
    // "Limiter" is the text shown for every ratio above 30, so it must read back as one.
    if (text.trim().equalsIgnoreCase ("Limiter"))
        return ratioMaximum;

    return withoutPrefix (text, "1:").getFloatValue();
}

juce::String TimeMillisecondsTextConverter::operator() (float value, int) const
{
    return formatted (value, " ms");
}

float TimeMillisecondsTextConverter::operator() (const juce::String& text) const
{
    return withoutSuffix (text, " ms").getFloatValue();
}

juce::String PercentTextConverter::operator() (float value, int) const
{
    // Stored as a fraction: 0.5 shows as "50.0 %", and the parser divides by 100 again.
    return formatted (value * 100.0f, " %");
}

float PercentTextConverter::operator() (const juce::String& text) const
{
    return withoutSuffix (text, " %").getFloatValue() / 100.0f;
}

juce::String FrequencyTextConverter::operator() (float value, int) const
{
    return formatted (value, " Hz");
}

float FrequencyTextConverter::operator() (const juce::String& text) const
{
    return withoutSuffix (text, " Hz").getFloatValue();
}

} // namespace qo
