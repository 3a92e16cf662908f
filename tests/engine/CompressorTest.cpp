/*
 * Tests one qo::Compressor<float> stage on its own, using constant or generated audio and
 * side-chain buffers passed through processWithSidechain. The Stage helper prepares the compressor
 * at 48 kHz with 4096-sample blocks and applies settings and a mode, where mode 1 is called "Log"
 * and mode 0 "Lin". It then runs blocks and reads the per-block values the compressor exposes:
 * blockRatio, the smoothing coefficients, autoMakeUpGain, smoothedReduction and outputGain. A
 * zero-sample run recomputes those per-block values without moving the ballistics, so several
 * tests use one to inspect a setting by itself.
 */
#include "engine/Compressor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Block = juce::dsp::AudioBlock<float>;
using Context = juce::dsp::ProcessContextReplacing<float>;

constexpr double rate = 48000.0;

float decibelsOf (float gain)
{
    return 20.0f * std::log10 (gain);
}

/** One stage with its audio and side-chain buffers. */
struct Stage
{
    // The side-chain buffer is mono by default; tests that need more side-chain channels resize it
    // before processing.
    explicit Stage (CompressorSettings settings, int mode = 1, int audioChannels = 2)
        : audio (audioChannels, 4096), sidechain (1, 4096)
    {
        compressor.prepare ({ rate, 4096, static_cast<juce::uint32> (audioChannels) });
        compressor.settings = settings;
        compressor.mode = mode;
    }

    /** Runs numSamples of audio at `audioValue` with a side chain held at `sidechainValue`;
        returns the stage's gain at the last sample as seen on channel 0. */
    float run (int numSamples, float sidechainValue, float audioValue = 1.0f)
    {
        // Shrinking or growing with avoidReallocating keeps the storage whenever it is large
        // enough; the contents are overwritten below anyway.
        audio.setSize (audio.getNumChannels(), numSamples, false, false, true);
        sidechain.setSize (1, numSamples, false, false, true);

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (audio.getWritePointer (channel), audioValue, numSamples);

        juce::FloatVectorOperations::fill (sidechain.getWritePointer (0), sidechainValue, numSamples);
        Block audioBlock (audio);
        Block sidechainBlock (sidechain);
        compressor.processWithSidechain (Context (audioBlock), Context (sidechainBlock));
        // Dividing by the fill value turns the output sample into the applied gain, so audioValue
        // must not be zero; a zero-sample run returns 0, which callers ignore.
        return numSamples > 0 ? audio.getSample (0, numSamples - 1) / audioValue : 0.0f;
    }

    qo::Compressor<float> compressor;
    juce::AudioBuffer<float> audio;
    juce::AudioBuffer<float> sidechain;
};

/** Settings without smoothing (0 ms), so that one sample shows the static curve. */
CompressorSettings instant (float threshold, float ratio, float knee)
{
    // The field order used throughout is threshold, ratio, knee, attack, release, two unit-valued
    // gain fields, the automatic make-up flag, then the side-chain cutoff.
    return { threshold, ratio, knee, 0.0f, 0.0f, 1.0f, 1.0f, false, 20.0f };
}

float levelToSample (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

struct CurveCase
{
    float threshold, ratio, knee, level, reduction;
};

std::ostream& operator<< (std::ostream& os, const CurveCase& c)
{
    return os << "T " << c.threshold << " R " << c.ratio << " K " << c.knee << " at " << c.level << " dB reduces "
              << c.reduction << " dB";
}

class StaticCurve : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P (StaticCurve, ReducesByTheCurvesAmountInLogMode)
{
    const auto& c = GetParam();
    Stage stage (instant (c.threshold, c.ratio, c.knee));
    // Levels at or below -60 dB are fed as digital silence, the floor of the curve's level range,
    // since the case at -70 dB has no finite sample value.
    const auto gain = stage.run (1, c.level <= -60.0f ? 0.0f : levelToSample (c.level));
    // For example, T -20, R 4 with a hard knee at -8 dB is 12 dB over the threshold; the output
    // rises by 12 / 4 = 3 dB, so the reduction is 9 dB.
    EXPECT_NEAR (-decibelsOf (gain), c.reduction, 2.0e-3) << c;
}

// Reductions follow from out = lower + (L - lower) / (R / r) with W = (T + 60) K / 4.
INSTANTIATE_TEST_SUITE_P (Compressor, StaticCurve,
                          ::testing::Values (CurveCase { -20, 4, 0, -8, 9.0f },         // hard knee above T
                                             CurveCase { -20, 4, 0, -25, 0.0f },        // below T
                                             CurveCase { -20, 4, 0, -20, 0.0f },        // at T
                                             CurveCase { -20, 4, 1, 0, 22.5f },         // above the knee
                                             CurveCase { -20, 4, 4, -30, 13.5f },       // inside the knee
                                             CurveCase { -20, 4, 9, -70, 16.66667f },   // silence inside a wide knee
                                             CurveCase { -20, 1, 0, -5, 0.0f },         // ratio 1 never reduces
                                             CurveCase { -20, 30, 0, 0, 19.33333f },    // 30 stays 30
                                             CurveCase { -20, 31, 0, 0, 19.9f },        // above 30 limits at 200
                                             CurveCase { -10, 2, 0, 6, 8.0f }));        // level above full scale

TEST (Compressor, RatioAboveThirtyIsTheLimiterRatio)
{
    const std::pair<float, float> cases[] = { { 30.0f, 30.0f }, { 30.01f, 200.0f }, { 31.0f, 200.0f }, { 4.0f, 4.0f } };

    for (auto [ratio, expected] : cases)
    {
        Stage stage (instant (-20, ratio, 0));
        // A zero-sample block is enough for the compressor to derive blockRatio from the settings.
        // Any ratio above 30, even 30.01, becomes 200.
        stage.run (0, 0.0f);
        EXPECT_EQ (stage.compressor.blockRatio, expected) << ratio;
    }
}

TEST (Compressor, SmoothingCoefficientsFollowTheRate)
{
    const std::pair<double, float> cases[] = { { 48000.0, 100.0f }, { 96000.0, 10.0f }, { 384000.0, 1.0f },
                                               { 44100.0, 0.1f } };

    for (auto [sampleRate, milliseconds] : cases)
    {
        // The release is set to twice the attack, which is why its expected coefficient uses a
        // factor of 0.002 rather than 0.001.
        Stage stage ({ -20, 4, 0, milliseconds, milliseconds * 2.0f, 1, 1, false, 20 });
        stage.compressor.setSampleRate (sampleRate);
        stage.run (0, 0.0f);
        const auto expectedAttack = std::exp (-1.0 / (sampleRate * milliseconds * 0.001));
        const auto expectedRelease = std::exp (-1.0 / (sampleRate * milliseconds * 0.002));
        EXPECT_NEAR (stage.compressor.attackCoefficient, expectedAttack, 2.0e-6) << sampleRate << " " << milliseconds;
        EXPECT_NEAR (stage.compressor.releaseCoefficient, expectedRelease, 2.0e-6) << sampleRate;
    }

    Stage attack100 ({ 0, 1, 0, 100, 100, 1, 1, false, 20 });
    attack100.run (0, 0.0f);
    // At 48 kHz and 100 ms the attack coefficient is exp(-1 / 4800) = 0.999792.
    EXPECT_NEAR (attack100.compressor.attackCoefficient, 0.99979f, 1.0e-5f);
}

/** One "Lin" step from a known state: the reduction factor moves towards its target with the
    attack coefficient while the level rises and with the release coefficient while it falls,
    whichever of the two times is the shorter. */
struct LinStepCase
{
    const char* description;
    float attackMs, releaseMs;
    float levelDb; // of the step's side chain; the state stands between the two levels used
};

std::ostream& operator<< (std::ostream& os, const LinStepCase& c)
{
    return os << c.description;
}

class LinBallistics : public ::testing::TestWithParam<LinStepCase>
{
};

TEST_P (LinBallistics, RisingTakesTheAttackAndFallingTheReleaseCoefficient)
{
    const auto& c = GetParam();
    // Mode 0 selects the "Lin" ballistics, in which the state is a linear reduction factor rather
    // than decibels.
    Stage stage ({ -20, 4, 0, c.attackMs, c.releaseMs, 1, 1, false, 20 }, 0);

    // Between the rest value 1 (nothing reduced) and 10^(11.25 / 20), the factor for -5 dB.
    constexpr float start = 1.5f;
    // The state is written directly before a single sample, so the step starts from a known value
    // instead of the rest value.
    stage.compressor.smoothedReduction = start;
    stage.run (1, levelToSample (c.levelDb));

    // T -20 and R 4 with a hard knee: -5 dB reduces by 11.25 dB; -40 dB is below the threshold.
    const auto target = std::pow (10.0f, (c.levelDb > -20.0f ? (c.levelDb + 20.0f) * 0.75f : 0.0f) / 20.0f);
    const auto rising = target > start;

    const auto attack = stage.compressor.attackCoefficient;
    const auto release = stage.compressor.releaseCoefficient;
    // With equal coefficients the two branches would predict the same state, and the test could
    // not tell attack from release.
    ASSERT_NE (attack, release);

    const auto expected = rising ? attack : release;
    const auto other = rising ? release : attack;
    const auto state = stage.compressor.smoothedReduction;

    EXPECT_NEAR (state, expected * start + (1.0f - expected) * target, 1.0e-4f) << c;
    // This check fails if the step used the wrong coefficient, because the other coefficient's
    // prediction lies at least 1e-3 away.
    EXPECT_GT (std::abs (state - (other * start + (1.0f - other) * target)), 1.0e-3f) << c;
}

INSTANTIATE_TEST_SUITE_P (
    Compressor, LinBallistics,
    ::testing::Values (LinStepCase { "rising, attack 1 ms, release 500 ms", 1.0f, 500.0f, -5.0f },
                       LinStepCase { "rising, attack 500 ms, release 1 ms", 500.0f, 1.0f, -5.0f },
                       LinStepCase { "falling, attack 1 ms, release 500 ms", 1.0f, 500.0f, -40.0f },
                       LinStepCase { "falling, attack 500 ms, release 1 ms", 500.0f, 1.0f, -40.0f }));

TEST (Compressor, AutomaticMakeUpHalvesTheReductionAtFullScale)
{
    struct Case
    {
        float threshold, ratio, expectedGain;
    };

    // Each expected gain matches a make-up of -T / (2 × block ratio) dB. For -20 and 4 that is 2.5
    // dB, or 1.33352. For -40 and 31 the limiter ratio 200 gives 0.1 dB. For -12 and ratio 1 it
    // gives 6 dB even though ratio 1 never reduces.
    const Case cases[] = { { -20, 4, 1.3335214f }, { 0, 4, 1.0f }, { -40, 31, std::pow (10.0f, 0.05f * 0.1f) },
                           { -12, 1, std::pow (10.0f, 0.05f * 6.0f) } };

    for (const auto& c : cases)
    {
        Stage stage ({ c.threshold, c.ratio, 0, 1, 1, 1, 1, true, 20 });
        stage.run (0, 0.0f);
        EXPECT_NEAR (stage.compressor.autoMakeUpGain, c.expectedGain, 1.0e-5f) << c.threshold << " " << c.ratio;
    }

    Stage off ({ -20, 4, 0, 1, 1, 1, 1, false, 20 });
    off.run (0, 0.0f);
    // With the flag off the make-up stays exactly unity, whatever the threshold and ratio.
    EXPECT_EQ (off.compressor.autoMakeUpGain, 1.0f);
}

TEST (Compressor, RestsAtUnityGainInBothModes)
{
    for (int mode : { 0, 1 })
    {
        Stage stage ({ -20, 4, 0, 10, 10, 1, 1, false, 20 }, mode);
        // One second at 48 kHz with 10 ms times is far longer than the smoothing needs to reach
        // rest.
        stage.run (48000, 0.01f); // -40 dB: below the threshold
        // A single-precision one-pole creeps towards its target until its steps fall below
        // rounding: "Lin" settles a hair (1e-5 dB) above unity.
        EXPECT_NEAR (stage.compressor.outputGain, 1.0f, 1.0e-5f) << "mode " << mode;
    }

    // "Log" is exactly unity from the first sample on.
    Stage log ({ -20, 4, 0, 10, 10, 1, 1, false, 20 }, 1);
    EXPECT_EQ (log.run (16, 0.0f), 1.0f);
}

TEST (Compressor, SteadyStateGainFollowsEachModesLaw)
{
    // T -20, R 4 at -10 dB reduces by 7.5 dB; "Log" applies that, "Lin" 1 - 10^(7.5/20) dB.
    const std::pair<int, float> cases[] = { { 1, -7.5f }, { 0, 1.0f - std::pow (10.0f, 7.5f / 20.0f) } };

    for (auto [mode, expectedDb] : cases)
    {
        Stage stage ({ -20, 4, 0, 1, 50, 1, 1, false, 20 }, mode);
        const auto gain = stage.run (48000, levelToSample (-10.0f));
        EXPECT_NEAR (decibelsOf (gain), expectedDb, 1.0e-3f) << "mode " << mode;
    }
}

TEST (Compressor, WetZeroReturnsTheInputExactly)
{
    for (int mode : { 0, 1 })
    {
        // Settings that would compress heavily, with automatic make-up on and a side chain at 0.9,
        // so any leak of the processed signal would change the output.
        Stage stage ({ -40, 20, 3, 1, 1, 5, 0, true, 20 }, mode);
        juce::Random random (7);
        stage.audio.setSize (2, 512);
        stage.sidechain.setSize (1, 512);
        juce::AudioBuffer<float> original (2, 512);

        for (int i = 0; i < 512; ++i)
        {
            for (int channel = 0; channel < 2; ++channel)
                original.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            stage.sidechain.setSample (0, i, 0.9f);
        }

        stage.audio.makeCopyOf (original);
        Block audioBlock (stage.audio);
        Block sidechainBlock (stage.sidechain);
        stage.compressor.processWithSidechain (Context (audioBlock), Context (sidechainBlock));

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (stage.audio.getSample (channel, i), original.getSample (channel, i)) << mode << " " << i;
    }
}

TEST (Compressor, EveryChannelGetsTheSameGain)
{
    // Three audio channels with non-unit values in both gain fields and a moving side chain test
    // that the linked gain also holds through those two stages.
    Stage stage ({ -30, 8, 2, 1, 30, 1.5f, 0.7f, false, 20 }, 1, 3);
    stage.audio.setSize (3, 300);
    stage.sidechain.setSize (1, 300);

    for (int i = 0; i < 300; ++i)
    {
        stage.sidechain.setSample (0, i, 0.5f * std::sin (0.05f * static_cast<float> (i)));

        for (int channel = 0; channel < 3; ++channel)
            stage.audio.setSample (channel, i, 0.25f * static_cast<float> (channel + 1));
    }

    Block audioBlock (stage.audio);
    Block sidechainBlock (stage.sidechain);
    stage.compressor.processWithSidechain (Context (audioBlock), Context (sidechainBlock));

    for (int i = 0; i < 300; ++i)
    {
        // Each channel is divided by its own fill level, 0.25, 0.5 or 0.75, so matching quotients
        // mean an identical gain per sample.
        const auto first = stage.audio.getSample (0, i) / 0.25f;
        EXPECT_NEAR (stage.audio.getSample (1, i) / 0.5f, first, 1.0e-6f) << i;
        EXPECT_NEAR (stage.audio.getSample (2, i) / 0.75f, first, 1.0e-6f) << i;
    }
}

TEST (Compressor, SidechainLevelIsTheSignedMeanOfItsChannels)
{
    // Opposite side-chain channels cancel: nothing above -60 dB, so nothing is reduced.
    Stage stage (instant (-20, 4, 0));
    stage.sidechain.setSize (2, 64);
    stage.audio.setSize (2, 64);
    stage.audio.clear();

    for (int i = 0; i < 64; ++i)
    {
        // The two channels average to exactly 0, below the -60 dB floor. A detector that took
        // absolute values per channel would read 0.8 and reduce the gain instead.
        stage.sidechain.setSample (0, i, 0.8f);
        stage.sidechain.setSample (1, i, -0.8f);
        stage.audio.setSample (0, i, 1.0f);
    }

    Block audioBlock (stage.audio);
    Block sidechainBlock (stage.sidechain);
    stage.compressor.processWithSidechain (Context (audioBlock), Context (sidechainBlock));
    // Only channel 0 carries audio, at 1.0, so any reduction would show here as a value below 1.
    EXPECT_EQ (stage.audio.getSample (0, 63), 1.0f);
}

TEST (Compressor, ZeroSampleBlockUpdatesBlockValuesAndKeepsState)
{
    Stage stage ({ -20, 4, 0, 5, 50, 1, 1, false, 20 });
    stage.run (4800, levelToSample (-5.0f));
    const auto state = stage.compressor.smoothedReduction;
    const auto gain = stage.compressor.outputGain;

    stage.compressor.settings.ratio = 31.0f;
    // The new ratio must reach blockRatio even though no sample moves the state or the output
    // gain.
    stage.run (0, 0.0f);
    EXPECT_EQ (stage.compressor.blockRatio, 200.0f);
    EXPECT_EQ (stage.compressor.smoothedReduction, state);
    EXPECT_EQ (stage.compressor.outputGain, gain);
}

TEST (Compressor, NonFiniteSidechainNeverEntersTheBallistics)
{
    for (int mode : { 0, 1 })
    {
        Stage stage ({ -20, 4, 0, 1, 50, 1, 1, false, 20 }, mode);
        stage.run (4800, levelToSample (-10.0f));
        const auto settled = stage.compressor.smoothedReduction;

        for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() })
        {
            // Each non-finite burst must leave the settled state exactly as it was, compared with
            // equality rather than a tolerance.
            stage.run (100, bad);
            EXPECT_EQ (stage.compressor.smoothedReduction, settled) << "mode " << mode;
            EXPECT_TRUE (std::isfinite (stage.compressor.outputGain));
        }

        // Normal audio afterwards is processed as if the burst never happened.
        const auto gain = stage.run (4800, levelToSample (-10.0f));
        EXPECT_TRUE (std::isfinite (gain));
        // The tolerance scales with the settled value, so it stays meaningful whichever unit the
        // mode keeps its state in.
        EXPECT_NEAR (stage.compressor.smoothedReduction, settled, std::abs (settled) * 1.0e-4f) << mode;
    }
}

TEST (Compressor, PrepareAndResetClearTheBallistics)
{
    Stage stage ({ -20, 4, 0, 1, 50, 1, 1, false, 20 });
    stage.run (4800, 1.0f);
    // In the default mode 1 a full-scale side chain drives the state above 1. Both reset and a
    // later prepare bring it back to exactly 0.
    EXPECT_GT (stage.compressor.smoothedReduction, 1.0f);
    stage.compressor.reset();
    EXPECT_EQ (stage.compressor.smoothedReduction, 0.0f);
    stage.run (4800, 1.0f);
    stage.compressor.prepare ({ rate, 512, 2 });
    EXPECT_EQ (stage.compressor.smoothedReduction, 0.0f);
}
} // namespace
