#include "engine/KelvoCompressorDSP.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Block = juce::dsp::AudioBlock<float>;

constexpr double hostRate = 48000.0;
constexpr int maximumBlock = 512;

CompressorSettings transparent()
{
    return { 0, 1, 0, 100, 100, 1, 1, false, 20 };
}

/** A prepared engine and a stereo block to run through it. */
struct Engine
{
    explicit Engine (int factor = 1)
    {
        dsp.prepare (hostRate, maximumBlock, 2, 8);
        dsp.setProcessingRate (hostRate * factor);
        audio.setSize (2, maximumBlock * factor);
    }

    void process (const CompressorSettings& stereo, const CompressorSettings& mid, const CompressorSettings& side)
    {
        dsp.process (Block (audio), stereo, mid, side);
    }

    qo::KelvoCompressorDSP dsp;
    juce::AudioBuffer<float> audio;
};

struct FilterCase
{
    int factor;
    float cutoff;
};

std::ostream& operator<< (std::ostream& os, const FilterCase& c)
{
    return os << c.cutoff << " Hz at " << c.factor << "x";
}

class SidechainHighPass : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P (SidechainHighPass, CutoffStaysAtItsRealFrequencyAtEveryFactor)
{
    const auto& c = GetParam();
    const auto runningRate = hostRate * c.factor;

    for (bool midSide : { false, true })
    {
        Engine engine (c.factor);
        engine.dsp.midSideModeOn = midSide;
        auto settings = transparent();
        settings.sidechain = c.cutoff;
        engine.audio.clear();
        engine.process (settings, settings, settings);

        const auto& filter = midSide ? engine.dsp.midFilter : engine.dsp.stereoFilter;
        // A second-order high-pass with Q 0.5 passes exactly Q at its cutoff.
        EXPECT_NEAR (filter.getMagnitudeForFrequency (c.cutoff, runningRate), 0.5, 1.0e-6) << c;
        EXPECT_LT (filter.getMagnitudeForFrequency (c.cutoff / 10.0, runningRate), 0.02) << c;
        EXPECT_NEAR (filter.getMagnitudeForFrequency (10000.0, runningRate), 1.0, 2.0e-3) << c;

        // A design for the host rate would put the cutoff at factor x cutoff.
        if (c.factor > 1)
        {
            EXPECT_LT (filter.getMagnitudeForFrequency (c.cutoff * c.factor, runningRate), 0.999) << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (CompressorDSP, SidechainHighPass,
                          ::testing::Values (FilterCase { 1, 20.0f }, FilterCase { 1, 200.0f }, FilterCase { 2, 200.0f },
                                             FilterCase { 4, 350.0f }, FilterCase { 8, 200.0f }, FilterCase { 8, 20.0f }));

TEST (CompressorDSP, DesignMatchesTheBilinearFormula)
{
    qo::SidechainHighPass filter;
    filter.design (200.0, 48000.0);

    // n = tan (pi f / fs), c = 1 / (n^2 + 2n + 1): b = (c, -2c, c), a = (1, 2c (n^2 - 1), c (1 - 2n + n^2)).
    const auto n = std::tan (juce::MathConstants<double>::pi * 200.0 / 48000.0);
    const auto c = 1.0 / (2.0 * n + 1.0 + n * n);
    const auto coefficients = filter.getCoefficients();

    EXPECT_DOUBLE_EQ (coefficients.b0, c);
    EXPECT_DOUBLE_EQ (coefficients.b1, -2.0 * c);
    EXPECT_DOUBLE_EQ (coefficients.b2, c);
    EXPECT_DOUBLE_EQ (coefficients.a1, 2.0 * c * (n * n - 1.0));
    EXPECT_DOUBLE_EQ (coefficients.a2, c * (1.0 - 2.0 * n + n * n));
}

TEST (CompressorDSP, SidechainHighPassStaysStableAtEveryProcessingRate)
{
    // The lowest cutoff at the highest rates: 20 Hz at 8 x 384 kHz puts both poles 4e-5 from
    // z = 1, where single-precision coefficients land one of them outside the unit circle.
    for (double rate : { 22050.0, 48000.0 * 8, 352800.0 * 8, 384000.0 * 4, 384000.0 * 8 })
    {
        qo::SidechainHighPass filter;
        filter.design (20.0, rate);

        // A second of a full-scale step: a high-pass lets it through at first, then decays to
        // nothing; an unstable filter grows instead.
        std::vector<float> step (static_cast<size_t> (rate), 1.0f);
        filter.process (step.data(), step.size());

        const auto louder = [] (float a, float b) { return std::abs (a) < std::abs (b); };
        EXPECT_LE (std::abs (*std::max_element (step.begin(), step.end(), louder)), 1.0f) << rate;
        EXPECT_LT (std::abs (step.back()), 1.0e-3f) << rate;
        EXPECT_NEAR (filter.getMagnitudeForFrequency (20.0, rate), 0.5, 1.0e-6) << rate;
    }
}

TEST (CompressorDSP, StagesRunAtTheProcessingRate)
{
    for (int factor : { 1, 2, 4, 8 })
    {
        Engine engine (factor);
        auto settings = transparent();
        settings.attack = 10.0f;
        engine.audio.clear();

        for (bool midSide : { false, true })
        {
            engine.dsp.midSideModeOn = midSide;
            engine.process (settings, settings, settings);
        }

        const auto expected = std::exp (-1.0 / (hostRate * factor * 0.01));

        for (auto* stage : { &engine.dsp.stereoCompressor, &engine.dsp.midCompressor, &engine.dsp.sideCompressor })
            EXPECT_NEAR (stage->attackCoefficient, expected, 1.0e-6) << factor << "x";
    }
}

TEST (CompressorDSP, MidSideRoadReconstructsLeftAndRight)
{
    Engine engine;
    engine.dsp.midSideModeOn = true;
    juce::Random random (3);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < maximumBlock; ++i)
            engine.audio.setSample (channel, i, random.nextFloat() - 0.5f);

    const juce::AudioBuffer<float> original (engine.audio);

    // The same gain on both stages (a make-up of 2, nothing compressed) scales left and right alike.
    auto doubled = transparent();
    doubled.makeUp = 2.0f;
    engine.process (transparent(), doubled, doubled);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < maximumBlock; ++i)
            EXPECT_NEAR (engine.audio.getSample (channel, i), 2.0f * original.getSample (channel, i), 1.0e-6f);
}

TEST (CompressorDSP, MidSideStagesActOnTheirOwnSignal)
{
    // Left = right: all mid, no side. Only the mid section's make-up may change the output.
    Engine engine;
    engine.dsp.midSideModeOn = true;

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (engine.audio.getWritePointer (channel), 0.25f, maximumBlock);

    auto mid = transparent();
    mid.makeUp = 2.0f;
    auto side = transparent();
    side.makeUp = 8.0f;
    engine.process (transparent(), mid, side);

    EXPECT_FLOAT_EQ (engine.audio.getSample (0, 100), 0.5f);
    EXPECT_FLOAT_EQ (engine.audio.getSample (1, 100), 0.5f);
}

TEST (CompressorDSP, GainReductionComesFromTheShownStage)
{
    // Mid at full scale against a -20 dB threshold; side silent.
    const auto compressing = CompressorSettings { -20, 4, 0, 0.1f, 10, 1, 1, false, 20 };

    struct Case
    {
        bool midSide, showSide;
        float expectedDb;
    };

    const Case cases[] = { { false, false, -15.0f }, { true, false, -15.0f }, { true, true, 0.0f } };

    for (const auto& c : cases)
    {
        Engine engine;
        engine.dsp.midSideModeOn = c.midSide;
        engine.dsp.midSideProcessOn = c.showSide;

        for (int block = 0; block < 20; ++block)
        {
            // A constant level after the side-chain high-pass: +1, +1, -1, -1, ...
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < maximumBlock; ++i)
                    engine.audio.setSample (channel, i, (i / 2) % 2 == 0 ? 1.0f : -1.0f);

            engine.process (compressing, compressing, compressing);
        }

        EXPECT_NEAR (engine.dsp.currentGainReductionDb, c.expectedDb, 0.05f) << c.midSide << c.showSide;
    }
}

TEST (CompressorDSP, ResetClearsEveryStage)
{
    Engine engine;
    auto compressing = CompressorSettings { -30, 4, 0, 1, 10, 1, 1, false, 20 };

    for (bool midSide : { false, true })
    {
        engine.dsp.midSideModeOn = midSide;

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < maximumBlock; ++i)
                engine.audio.setSample (channel, i, channel == 0 ? ((i / 2) % 2 == 0 ? 1.0f : -1.0f) : 0.0f);

        engine.process (compressing, compressing, compressing);
    }

    for (auto* stage : { &engine.dsp.stereoCompressor, &engine.dsp.midCompressor, &engine.dsp.sideCompressor })
        EXPECT_GT (stage->smoothedReduction, 0.0f);

    engine.dsp.reset();

    for (auto* stage : { &engine.dsp.stereoCompressor, &engine.dsp.midCompressor, &engine.dsp.sideCompressor })
        EXPECT_EQ (stage->smoothedReduction, 0.0f);
}
} // namespace
