/*
 * Checks a stereo oversampler against the framework's juce::dsp::Oversampling built with the same
 * channel count, factor, half-band polyphase IIR filter and flags. In the equivalence cases both
 * are prepared alike and fed the same input blocks, and their upsampled, downsampled and
 * round-trip outputs must agree within the tolerance. Those cases cross factor exponents 0 to 3
 * with noise or sines and three block-size patterns, so the filter state carried from block to
 * block is exercised. The per-factor cases check the reported latency, reset, the delay of a
 * band-limited round trip, behaviour before preparing and the length of an upsampled block.
 */
#include "engine/StereoOversampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace
{
using Reference = juce::dsp::Oversampling<float>;
using Block = juce::dsp::AudioBlock<float>;
using ConstBlock = juce::dsp::AudioBlock<const float>;

// Both oversamplers are prepared for this many samples, and no block handed to them is longer.
constexpr size_t maximumBlock = 512;

// The framework's all-pass loops are plain scalar C++. Where the compiler may contract them into
// fused multiply-adds (FMA targets, ARM), they round differently from the vector code, which
// never fuses; elsewhere the two agree to the bit.
#if JUCE_INTEL && ! defined(__FMA__)
constexpr float tolerance = 0.0f;
#else
constexpr float tolerance = 1.0e-5f;
#endif

const char* factorName (size_t factorExponent)
{
    // Indexed by the factor exponent, so only exponents 0 to 3 have a name; every case here stays
    // within that range.
    static const char* const names[] { "Off", "2x", "4x", "8x" };
    return names[factorExponent];
}

/** The framework's oversampler as the processor sets it up. */
std::unique_ptr<Reference> makeReference (size_t factorExponent)
{
    // The two trailing flags are the framework's maximum-quality and integer-latency arguments.
    auto reference = std::make_unique<Reference> (2, factorExponent, Reference::filterHalfBandPolyphaseIIR, true, false);
    reference->initProcessing (maximumBlock);
    // This is switched on after preparing, as makeOversampler also does, so both report a
    // whole-sample latency.
    reference->setUsingIntegerLatency (true);
    return reference;
}

std::unique_ptr<StereoOversampler> makeOversampler (size_t factorExponent)
{
    // Mirrors makeReference call for call, so any difference in output comes from the oversampler
    // itself and not from its setup.
    auto oversampler = std::make_unique<StereoOversampler> (factorExponent);
    oversampler->initProcessing (maximumBlock);
    oversampler->setUsingIntegerLatency (true);
    return oversampler;
}

enum class Signal
{
    noise,
    sine
};

/** Stereo test signal at 48 kHz, the channels different. */
juce::AudioBuffer<float> makeSignal (Signal signal, int numFrames)
{
    juce::AudioBuffer<float> buffer (2, numFrames);
    // A fixed seed gives every run, and both oversamplers, the same noise.
    juce::Random random (7);

    for (int i = 0; i < numFrames; ++i)
    {
        const auto t = static_cast<double> (i) / 48000.0;

        for (int channel = 0; channel < 2; ++channel)
        {
            // Each channel gets its own frequency, so an oversampler that crossed or shared
            // channel state would differ from the reference.
            const auto frequency = channel == 0 ? 997.0 : 3001.0;
            // Noise is uniform in [-1, 1); the sines peak at 0.8.
            const auto sample = signal == Signal::noise ? 2.0f * random.nextFloat() - 1.0f
                                                        : static_cast<float> (0.8 * std::sin (juce::MathConstants<double>::twoPi * frequency * t));
            buffer.setSample (channel, i, sample);
        }
    }

    return buffer;
}

/** Fails with the first sample where two blocks differ by more than the tolerance allows. */
void expectSameSamples (const ConstBlock& ours, const ConstBlock& theirs, const std::string& where)
{
    // A failed ASSERT leaves only this helper; the calling test goes on to its next block.
    ASSERT_EQ (ours.getNumSamples(), theirs.getNumSamples()) << where;
    ASSERT_GE (ours.getNumChannels(), 2u) << where;

    // Only the first two channels are compared, since the signal is stereo.
    for (size_t channel = 0; channel < 2; ++channel)
    {
        for (size_t i = 0; i < ours.getNumSamples(); ++i)
        {
            const auto expected = theirs.getSample (static_cast<int> (channel), static_cast<int> (i));
            const auto actual = ours.getSample (static_cast<int> (channel), static_cast<int> (i));

            // The bound is relative above magnitude 1: with tolerance 1e-5, an expected 0.3 allows
            // 1e-5 and an expected 2.0 allows 2e-5.
            if (std::abs (actual - expected) > tolerance * std::max (1.0f, std::abs (expected)))
            {
                // FAIL returns at the first differing sample, so each block reports at most one.
                FAIL() << where << ", channel " << channel << ", sample " << i << ": " << actual
                       << " where the framework gives " << expected;
            }
        }
    }
}

//==============================================================================
struct EquivalenceCase
{
    size_t factorExponent;
    Signal signal;
    // Cycled until numFrames is used up, the last block cut to what remains.
    std::vector<size_t> blockSizes; // taken in turn, over and over
};

std::ostream& operator<< (std::ostream& os, const EquivalenceCase& c)
{
    os << factorName (c.factorExponent) << ", " << (c.signal == Signal::noise ? "noise" : "sines") << ", blocks of";

    for (auto size : c.blockSizes)
        os << " " << size;

    return os;
}

/** Our oversampler and the framework's, side by side, fed the same blocks. */
class OversamplerEquivalence : public ::testing::TestWithParam<EquivalenceCase>
{
protected:
    // 6000 frames in blocks of 512 make eleven whole blocks and a final block of 368.
    static constexpr int numFrames = 6000;

    void SetUp() override
    {
        ours = makeOversampler (GetParam().factorExponent);
        theirs = makeReference (GetParam().factorExponent);
        input = makeSignal (GetParam().signal, numFrames);
    }

    /** Calls process (start, block) for consecutive blocks of the case's sizes over the input. */
    template <typename Process>
    void forEachBlock (Process&& process)
    {
        const auto& sizes = GetParam().blockSizes;
        size_t start = 0;

        for (size_t n = 0; start < static_cast<size_t> (numFrames); ++n)
        {
            // For the pattern 7, 64, 1, 512, 333, 2, whose cycle is 919 frames, six cycles reach
            // 5514; then 7, 64 and 1 reach 5586, and the 512 is cut to 414.
            const auto length = std::min (sizes[n % sizes.size()], static_cast<size_t> (numFrames) - start);
            // The sub-block is a view into input, so each oversampler reads the same samples
            // without a copy.
            process (start, Block (input).getSubBlock (start, length));
            start += length;
        }
    }

    std::unique_ptr<StereoOversampler> ours;
    std::unique_ptr<Reference> theirs;
    juce::AudioBuffer<float> input;
};

TEST_P (OversamplerEquivalence, UpsamplesAsTheFrameworkDoes)
{
    forEachBlock ([this] (size_t start, Block block)
    {
        // The returned blocks live inside each oversampler, so they are compared before the next
        // call overwrites them.
        const auto ourBlock = ours->processSamplesUp (block);
        const auto theirBlock = theirs->processSamplesUp (block);
        expectSameSamples (ourBlock, theirBlock, "block at " + std::to_string (start));
    });
}

TEST_P (OversamplerEquivalence, DownsamplesAsTheFrameworkDoes)
{
    // Both downsample the same oversampled noise, which fills the whole band the decimation
    // filter has to remove, rather than each its own upsampled input.
    juce::Random random (11);
    juce::AudioBuffer<float> ourOutput (2, numFrames), theirOutput (2, numFrames);

    forEachBlock ([&] (size_t start, Block block)
    {
        // The upsampled blocks are where each oversampler keeps the high-rate samples that
        // processSamplesDown reads. Overwriting them therefore replaces what gets decimated, while
        // upsampling first still advances each filter's state.
        auto ourBlock = ours->processSamplesUp (block);
        auto theirBlock = theirs->processSamplesUp (block);

        for (size_t i = 0; i < theirBlock.getNumSamples(); ++i)
            for (size_t channel = 0; channel < 2; ++channel)
                theirBlock.setSample (static_cast<int> (channel), static_cast<int> (i), 2.0f * random.nextFloat() - 1.0f);

        // Copying theirs into ours gives both decimators identical high-rate input.
        ourBlock.copyFrom (theirBlock);

        // Each block writes to its own span of the output buffers, so nothing is overwritten
        // across blocks.
        auto ourDestination = Block (ourOutput).getSubBlock (start, block.getNumSamples());
        auto theirDestination = Block (theirOutput).getSubBlock (start, block.getNumSamples());
        ours->processSamplesDown (ourDestination);
        theirs->processSamplesDown (theirDestination);
        expectSameSamples (ourDestination, theirDestination, "block at " + std::to_string (start));
    });
}

TEST_P (OversamplerEquivalence, RoundTripIsTheFrameworksRoundTrip)
{
    // Up, a gain change at the high rate, and down: what the processor does around the
    // compressor.
    juce::AudioBuffer<float> ourOutput (2, numFrames), theirOutput (2, numFrames);

    forEachBlock ([&] (size_t start, Block block)
    {
        const auto roundTrip = [&] (auto& oversampler, juce::AudioBuffer<float>& output)
        {
            auto oversampled = oversampler.processSamplesUp (block);
            // The gain change happens at the high rate, between the two filter passes, as in the
            // processor.
            oversampled.multiplyBy (0.5f);
            auto destination = Block (output).getSubBlock (start, block.getNumSamples());
            oversampler.processSamplesDown (destination);
        };

        roundTrip (*ours, ourOutput);
        roundTrip (*theirs, theirOutput);
    });

    // Compared only at the end, as the whole signal, since the per-block outputs are left in the
    // buffers.
    expectSameSamples (Block (ourOutput), Block (theirOutput), "whole signal");
}

std::vector<EquivalenceCase> equivalenceCases()
{
    std::vector<EquivalenceCase> cases;

    for (size_t factorExponent = 0; factorExponent <= 3; ++factorExponent)
    {
        for (auto signal : { Signal::noise, Signal::sine })
        {
            // One whole block at a time, one sample at a time, and a mixed cycle that switches
            // block size on every call.
            cases.push_back ({ factorExponent, signal, { maximumBlock } });
            cases.push_back ({ factorExponent, signal, { 1 } });
            cases.push_back ({ factorExponent, signal, { 7, 64, 1, maximumBlock, 333, 2 } });
        }
    }

    return cases;
}

INSTANTIATE_TEST_SUITE_P (StereoOversampler, OversamplerEquivalence, ::testing::ValuesIn (equivalenceCases()));

//==============================================================================
struct FactorCase
{
    size_t factorExponent;
};

std::ostream& operator<< (std::ostream& os, const FactorCase& c)
{
    return os << factorName (c.factorExponent);
}

class OversamplerPerFactor : public ::testing::TestWithParam<FactorCase>
{
protected:
    size_t factorExponent() const { return GetParam().factorExponent; }

    /** Processes signal block by block, up and down, returning the host-rate output. */
    static juce::AudioBuffer<float> roundTrip (StereoOversampler& oversampler, const juce::AudioBuffer<float>& signal)
    {
        // Starts as a copy of the input and is processed in place: each block is upsampled from
        // and then downsampled back into the same span.
        auto output = signal;

        for (int start = 0; start < signal.getNumSamples(); start += static_cast<int> (maximumBlock))
        {
            // The last block is shorter when the length is not a multiple of 512.
            const auto length = std::min (static_cast<int> (maximumBlock), signal.getNumSamples() - start);
            auto block = Block (output).getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
            oversampler.processSamplesUp (block);
            oversampler.processSamplesDown (block);
        }

        return output;
    }
};

TEST_P (OversamplerPerFactor, ReportsTheFrameworksLatencyWithAndWithoutIntegerLatency)
{
    StereoOversampler ours (factorExponent());
    // Neither oversampler is prepared yet, so the first two latency comparisons happen before
    // initProcessing.
    Reference theirs (2, factorExponent(), Reference::filterHalfBandPolyphaseIIR, true, false);

    // Before and after initProcessing(), which is where the framework settles its fractional delay.
    for (auto prepared : { false, true })
    {
        if (prepared)
        {
            ours.initProcessing (maximumBlock);
            theirs.initProcessing (maximumBlock);
        }

        for (auto integer : { false, true })
        {
            ours.setUsingIntegerLatency (integer);
            theirs.setUsingIntegerLatency (integer);
            EXPECT_EQ (ours.getLatencyInSamples(), theirs.getLatencyInSamples())
                << "prepared " << prepared << ", integer latency " << integer;
        }
    }

    // After the loop both are prepared with integer latency on, so the reported latency must be a
    // whole number of samples.
    EXPECT_EQ (ours.getLatencyInSamples(), std::round (ours.getLatencyInSamples()));
    EXPECT_EQ (ours.getOversamplingFactor(), theirs.getOversamplingFactor());
}

TEST_P (OversamplerPerFactor, ResetForgetsEverythingBefore)
{
    auto used = makeOversampler (factorExponent());
    auto fresh = makeOversampler (factorExponent());
    // The used oversampler builds up filter state from noise; reset must clear all of it.
    roundTrip (*used, makeSignal (Signal::noise, 3000));
    used->reset();

    const auto signal = makeSignal (Signal::sine, 2000);
    const auto afterReset = roundTrip (*used, signal);
    const auto fromFresh = roundTrip (*fresh, signal);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (afterReset.getSample (channel, i), fromFresh.getSample (channel, i)) << "channel " << channel << ", sample " << i;
}

TEST_P (OversamplerPerFactor, RoundTripDelaysABandLimitedSignalByTheLatency)
{
    // Tones well inside the pass band come back unchanged but for the reported whole-sample
    // latency. The filters' phase is not linear, so "unchanged" holds to about 1% of the 0.8
    // amplitude at 3 kHz; a latency one sample off would be 30 times further away.
    auto oversampler = makeOversampler (factorExponent());
    // Rounded to whole samples, so it can be used as an index offset below.
    const auto latency = juce::roundToInt (oversampler->getLatencyInSamples());
    const auto signal = makeSignal (Signal::sine, 8000);
    const auto output = roundTrip (*oversampler, signal);
    // Skipping the first 2000 samples leaves out the filters' start-up transient, and it also
    // keeps i - latency non-negative for any latency below 2000.
    const auto settled = 2000;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto worst = 0.0f;

        for (int i = settled; i < signal.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (output.getSample (channel, i) - signal.getSample (channel, i - latency)));

        EXPECT_LT (worst, 1.0e-2f) << "channel " << channel << ", latency " << latency;
    }
}

TEST_P (OversamplerPerFactor, DoesNothingBeforeItIsPrepared)
{
    StereoOversampler oversampler (factorExponent());
    auto signal = makeSignal (Signal::noise, 64);
    const auto original = signal;
    Block block (signal);

    // Unprepared, it returns an empty block.
    EXPECT_EQ (oversampler.processSamplesUp (block).getNumSamples(), 0u);
    // The downsampling call must then leave the block's samples as they were, as the loop below
    // checks.
    oversampler.processSamplesDown (block);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (signal.getSample (channel, i), original.getSample (channel, i));
}

TEST_P (OversamplerPerFactor, UpsampledBlockIsTheFactorLonger)
{
    auto oversampler = makeOversampler (factorExponent());
    auto signal = makeSignal (Signal::noise, static_cast<int> (maximumBlock));

    for (size_t length : { size_t { 1 }, size_t { 100 }, maximumBlock })
    {
        const auto up = oversampler->processSamplesUp (Block (signal).getSubBlock (0, length));
        EXPECT_EQ (up.getNumChannels(), 2u);
        // For 100 samples at exponent 3 (8x) this is 800, and for 512 samples it is 4096.
        EXPECT_EQ (up.getNumSamples(), length << factorExponent());
    }
}

// Exponent 0 is included, so the factor-1 path must match the framework's too.
INSTANTIATE_TEST_SUITE_P (StereoOversampler, OversamplerPerFactor,
                          ::testing::Values (FactorCase { 0 }, FactorCase { 1 }, FactorCase { 2 }, FactorCase { 3 }));

} // namespace
