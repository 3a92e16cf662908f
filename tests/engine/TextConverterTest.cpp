/*
 * Checks the five qo text converters against fixed tables, from value to text, from text to value,
 * and through a round trip. Two local helpers pick a converter by a short name and call it either
 * way. The parameterised suites feed table rows to these helpers, and each row type's operator<<
 * names the row when a check fails. Shown texts have one decimal and a unit, except the ratio's
 * whole numbers and its Limiter text. Unreadable text reads as a fixed value for each converter.
 */
#include "engine/TextConverter.h"

#include <gtest/gtest.h>

namespace
{
// One row of the value-to-text table: a converter name as toText takes it, the value, and the
// exact text expected.
struct ToTextCase
{
    const char* converter;
    float value;
    const char* expected;
};

// GoogleTest prints a parameter with this when a check fails, so the failing row shows its
// converter, value and expected text.
std::ostream& operator<< (std::ostream& os, const ToTextCase& c)
{
    return os << c.converter << " " << c.value << " shows \"" << c.expected << "\"";
}

// Any name other than the four tested falls through to the frequency converter, so a misspelled
// name tests frequency instead of failing. Each call builds a fresh converter and passes 0 as its
// second argument.
juce::String toText (const std::string& converter, float value)
{
    if (converter == "gain")
        return qo::GainTextConverter {}(value, 0);
    if (converter == "ratio")
        return qo::RatioTextConverter {}(value, 0);
    if (converter == "time")
        return qo::TimeMillisecondsTextConverter {}(value, 0);
    if (converter == "percent")
        return qo::PercentTextConverter {}(value, 0);
    return qo::FrequencyTextConverter {}(value, 0);
}

// Same dispatch as toText, through each converter's text-taking call, with the same frequency
// fallthrough.
float fromText (const std::string& converter, const juce::String& text)
{
    if (converter == "gain")
        return qo::GainTextConverter {}(text);
    if (converter == "ratio")
        return qo::RatioTextConverter {}(text);
    if (converter == "time")
        return qo::TimeMillisecondsTextConverter {}(text);
    if (converter == "percent")
        return qo::PercentTextConverter {}(text);
    return qo::FrequencyTextConverter {}(text);
}

class ValueToText : public ::testing::TestWithParam<ToTextCase>
{
};

TEST_P (ValueToText, ShowsOneDecimalAndUnit)
{
    const auto& c = GetParam();
    // Compares juce::Strings, so the spacing, the decimal and the unit must all match exactly.
    EXPECT_EQ (toText (c.converter, c.value), juce::String (c.expected)) << c.converter << " " << c.value;
}

// Gain rows show 20·log10 of the value: 0.5 gives -6.02, shown as -6.0 dB; 4 gives 12.04;
// 31.622776 gives 30.0. Zero, negative, NaN and 1e-7 (-140 dB) all show the floor of -100.0 dB.
// Ratios below 10 get one decimal, so 9.96 rounds up to 1:10.0. From 10 to 30 the number is whole
// and cut rather than rounded, so 29.99 shows 1:29, and above 30 the text is Limiter. Percent
// shows the value times 100.
INSTANTIATE_TEST_SUITE_P (Converters, ValueToText,
                          ::testing::Values (ToTextCase { "gain", 1.0f, "0.0 dB" },
                                             ToTextCase { "gain", 0.0f, "-100.0 dB" },
                                             ToTextCase { "gain", -1.0f, "-100.0 dB" },
                                             ToTextCase { "gain", std::numeric_limits<float>::quiet_NaN(), "-100.0 dB" },
                                             ToTextCase { "gain", 4.0f, "12.0 dB" },
                                             ToTextCase { "gain", 31.622776f, "30.0 dB" },
                                             ToTextCase { "gain", 0.5f, "-6.0 dB" },
                                             ToTextCase { "gain", 1.0e-7f, "-100.0 dB" },
                                             ToTextCase { "ratio", 1.0f, "1:1.0" },
                                             ToTextCase { "ratio", 9.94f, "1:9.9" },
                                             ToTextCase { "ratio", 9.96f, "1:10.0" },
                                             ToTextCase { "ratio", 10.0f, "1:10" },
                                             ToTextCase { "ratio", 29.99f, "1:29" },
                                             ToTextCase { "ratio", 30.0f, "1:30" },
                                             ToTextCase { "ratio", 30.01f, "Limiter" },
                                             ToTextCase { "ratio", 31.0f, "Limiter" },
                                             ToTextCase { "time", 100.0f, "100.0 ms" },
                                             ToTextCase { "time", 0.1f, "0.1 ms" },
                                             ToTextCase { "time", 1000.0f, "1000.0 ms" },
                                             ToTextCase { "percent", 1.0f, "100.0 %" },
                                             ToTextCase { "percent", 0.5f, "50.0 %" },
                                             ToTextCase { "percent", 0.0f, "0.0 %" },
                                             ToTextCase { "frequency", 20.0f, "20.0 Hz" },
                                             ToTextCase { "frequency", 208.5f, "208.5 Hz" }));

// One row of the text-to-value table: converter name, the text typed, and the value it must read
// as.
struct FromTextCase
{
    const char* converter;
    const char* text;
    float expected;
};

std::ostream& operator<< (std::ostream& os, const FromTextCase& c)
{
    return os << c.converter << " reads \"" << c.text << "\" as " << c.expected;
}

class TextToValue : public ::testing::TestWithParam<FromTextCase>
{
};

TEST_P (TextToValue, ReadsNumberWithOrWithoutUnit)
{
    const auto& c = GetParam();
    // The tolerance is absolute, 1e-5, which the eight-digit gain expectations fit.
    EXPECT_NEAR (fromText (c.converter, c.text), c.expected, 1.0e-5f) << c.converter << " \"" << c.text << "\"";
}

// Gain text is read as dB and turned back to 10^(dB/20): -6 gives 0.50118723 and 12 gives
// 3.9810717. -100 dB and below read as 0, and unreadable or empty text reads as 1.0, the gain of 0
// dB. Ratio reads with or without the 1: prefix, and Limiter reads as 31 in any letter case and
// with surrounding spaces. Percent reads divided by 100, and every unit is optional.
INSTANTIATE_TEST_SUITE_P (Converters, TextToValue,
                          ::testing::Values (FromTextCase { "gain", "-6.0 dB", 0.50118723f },
                                             FromTextCase { "gain", "-6", 0.50118723f },
                                             FromTextCase { "gain", "0.0 dB", 1.0f },
                                             FromTextCase { "gain", "12 dB", 3.9810717f },
                                             FromTextCase { "gain", "-100.0 dB", 0.0f },
                                             FromTextCase { "gain", "-120 dB", 0.0f },
                                             FromTextCase { "gain", "loud", 1.0f },
                                             FromTextCase { "gain", "", 1.0f },
                                             FromTextCase { "ratio", "1:4", 4.0f },
                                             FromTextCase { "ratio", "4", 4.0f },
                                             FromTextCase { "ratio", "1:2.5", 2.5f },
                                             FromTextCase { "ratio", "Limiter", 31.0f },
                                             FromTextCase { "ratio", "limiter", 31.0f },
                                             FromTextCase { "ratio", " LIMITER ", 31.0f },
                                             FromTextCase { "ratio", "hard", 0.0f },
                                             FromTextCase { "time", "250", 250.0f },
                                             FromTextCase { "time", "250 ms", 250.0f },
                                             FromTextCase { "time", "  12.5ms", 12.5f },
                                             FromTextCase { "time", "fast", 0.0f },
                                             FromTextCase { "percent", "50 %", 0.5f },
                                             FromTextCase { "percent", "50", 0.5f },
                                             FromTextCase { "percent", "100.0 %", 1.0f },
                                             FromTextCase { "percent", "?", 0.0f },
                                             FromTextCase { "frequency", "250", 250.0f },
                                             FromTextCase { "frequency", "5", 5.0f },
                                             FromTextCase { "frequency", "208.5 Hz", 208.5f },
                                             FromTextCase { "frequency", "Hz", 0.0f }));

// A one-decimal dB text is at most 0.05 dB off its value, a factor of 10^(0.05/20) ≈ 1.0058, which
// the relative tolerance of 0.6% covers.
TEST (TextRoundTrip, EveryShownTextReadsBackToTheValueItShows)
{
    // The host shows a text and may hand it back: it must land on the value it names.
    for (auto value : { 0.1f, 0.5f, 1.0f, 2.0f, 4.0f, 31.622776f })
        EXPECT_NEAR (fromText ("gain", toText ("gain", value)), value, value * 0.006f) << value;

    // Ratios below 10 that already have one decimal show it unrounded, so they read back exactly.
    for (auto value : { 1.0f, 2.5f, 9.9f })
        EXPECT_FLOAT_EQ (fromText ("ratio", toText ("ratio", value)), value);

    // Every value past 30 shows Limiter, which reads back as 31, so only landing above 30 is
    // checked.
    for (auto value : { 30.01f, 30.5f, 31.0f })
        EXPECT_GT (fromText ("ratio", toText ("ratio", value)), 30.0f) << value;
}
} // namespace
