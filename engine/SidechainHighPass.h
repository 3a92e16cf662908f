#pragma once

#include <cmath>
#include <complex>
#include <cstddef>

namespace qo
{

/** The high-pass in front of a compressor stage's detector: second order, Q 0.5 (the bilinear
    design n = tan (pi f / fs), c = 1 / (1 + 2n + n^2), b = (c, -2c, c),
    a = (1, 2c (n^2 - 1), c (1 - 2n + n^2))), run in transposed direct form II.

    Designed and run in double precision. A low cutoff at a high processing rate puts both poles
    within a hair of z = 1 (20 Hz at 8 x 384 kHz leaves them 4e-5 from it): rounded to single
    precision, the coefficients place one pole outside the unit circle and the filter's output
    grows without bound. In double precision the design holds at every rate the road runs at. */
class SidechainHighPass
{
public:
    struct Coefficients
    {
        double b0, b1, b2, a1, a2;
    };

    /** Designs for a cutoff at a processing rate, both in Hz. The filter keeps its state, so the
        road can design anew for every block. */
    void design (double cutoff, double rate) noexcept
    {
        const auto n = std::tan (pi * cutoff / rate);
        const auto nSquared = n * n;
        const auto c = 1.0 / (2.0 * n + 1.0 + nSquared);

        gain = c;
        a1 = 2.0 * c * (nSquared - 1.0);
        a2 = c * (1.0 - 2.0 * n + nSquared);
    }

    void reset() noexcept
    {
        state1 = 0.0;
        state2 = 0.0;
    }

    /** Filters the samples in place. */
    void process (float* samples, size_t numSamples) noexcept
    {
        auto s1 = state1;
        auto s2 = state2;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = gain * static_cast<double> (samples[i]);
            const auto y = x + s1;
            s1 = s2 - 2.0 * x - a1 * y;
            s2 = x - a2 * y;
            samples[i] = static_cast<float> (y);
        }

        state1 = s1;
        state2 = s2;
    }

    Coefficients getCoefficients() const noexcept { return { gain, -2.0 * gain, gain, a1, a2 }; }

    /** The filter's gain at a frequency, for a processing rate, both in Hz. */
    double getMagnitudeForFrequency (double frequency, double rate) const noexcept
    {
        const auto z = std::polar (1.0, -2.0 * pi * frequency / rate); // z^-1
        const auto numerator = gain * (1.0 - 2.0 * z + z * z);
        const auto denominator = 1.0 + a1 * z + a2 * z * z;
        return std::abs (numerator / denominator);
    }

private:
    static constexpr double pi = 3.14159265358979323846;

    double gain = 0.0, a1 = 0.0, a2 = 0.0;
    double state1 = 0.0, state2 = 0.0;
};

} // namespace qo
