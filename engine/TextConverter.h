#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace qo
{

/** The largest ratio a Ratio parameter holds; every ratio above 30 is shown as "Limiter". */
inline constexpr float ratioMaximum = 31.0f;

/** Linear gain shown and typed in decibels ("-6.0 dB"); -100 dB and below mean silence. */
struct GainTextConverter
{
    juce::String operator() (float value, int maximumLength) const;
    float operator() (const juce::String& text) const;
};

/** Compression ratio shown as "1:4.0", "1:12" or "Limiter". */
struct RatioTextConverter
{
    juce::String operator() (float value, int maximumLength) const;
    float operator() (const juce::String& text) const;
};

/** Time in milliseconds ("100.0 ms"). */
struct TimeMillisecondsTextConverter
{
    juce::String operator() (float value, int maximumLength) const;
    float operator() (const juce::String& text) const;
};

/** Fraction 0..1 shown as a percentage ("50.0 %"). */
struct PercentTextConverter
{
    juce::String operator() (float value, int maximumLength) const;
    float operator() (const juce::String& text) const;
};

/** Frequency in hertz ("200.0 Hz"). */
struct FrequencyTextConverter
{
    juce::String operator() (float value, int maximumLength) const;
    float operator() (const juce::String& text) const;
};

} // namespace qo
