#pragma once

#include <cstdint>
#include <cstring>

namespace qo::fastmath
{

/** Base-2 logarithm for positive, finite, normal x; relative error below 1e-7.
    Branch-free, so that loops calling it vectorise. */
inline float log2 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));

    auto exponent = ((bits >> 23) & 0xff) - 127;
    bits = (bits & 0x007fffff) | 0x3f800000;
    float mantissa;
    std::memcpy (&mantissa, &bits, sizeof (mantissa));

    // Keep the mantissa within [sqrt(1/2), sqrt(2)) where the series below converges fastest.
    const auto high = mantissa > 1.41421356f;
    mantissa = high ? mantissa * 0.5f : mantissa;
    exponent += high ? 1 : 0;

    // ln(m) = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 0.1716.
    const auto s = (mantissa - 1.0f) / (mantissa + 1.0f);
    const auto s2 = s * s;
    const auto series = 2.0f + s2 * (0.6666667f + s2 * (0.4f + s2 * (0.2857143f + s2 * 0.2222222f)));
    constexpr float inverseLn2 = 1.44269504f;
    return static_cast<float> (exponent) + s * series * inverseLn2;
}

/** 2 to the power y, relative error below 1e-7; y is clamped to [-126, 127].
    Exactly 1 for y = 0. Branch-free, so that loops calling it vectorise. */
inline float exp2 (float y) noexcept
{
    y = y < -126.0f ? -126.0f : y;
    y = y > 127.0f ? 127.0f : y;

    // Adding and removing 1.5 * 2^23 rounds to the nearest integer without a library call.
    constexpr float roundingShift = 12582912.0f;
    const auto whole = (y + roundingShift) - roundingShift;
    const auto fraction = y - whole; // within [-0.5, 0.5]

    // e^(fraction * ln 2) as its Taylor series to the 7th power.
    const auto u = fraction * 0.69314718f;
    const auto poly = 1.0f + u * (1.0f + u * (0.5f + u * (0.16666667f + u * (0.041666668f
                          + u * (0.008333334f + u * (0.0013888889f + u * 0.0001984127f))))));

    const auto scaleBits = (static_cast<std::int32_t> (whole) + 127) << 23;
    float scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return poly * scale;
}

/** log2(10): turns decibel arithmetic into powers of two. */
inline constexpr float log2Of10 = 3.32192809f;

/** 10 log10 (power) through log2. */
inline float powerToDecibels (float power) noexcept
{
    constexpr float decibelsPerOctave = 10.0f / log2Of10;
    return decibelsPerOctave * log2 (power);
}

/** 10^(0.05 decibels). */
inline float decibelsToGain (float decibels) noexcept
{
    return exp2 (0.05f * log2Of10 * decibels);
}

} // namespace qo::fastmath
