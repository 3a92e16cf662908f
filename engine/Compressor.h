#pragma once

#include "CompressorSettings.h"
#include "FastMath.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace qo
{

/** One feed-forward compressor stage.

    The level comes from a separate side-chain block (the signed mean of its channels, in dB with
    a -60 dB floor); a static curve with a knee turns it into a reduction g in dB; that is
    smoothed with separate attack and release coefficients, either as a linear factor ("Lin",
    mode 0) or in decibels ("Log", mode 1); the resulting gain, the make-up gains and the wet/dry
    mix are applied to every channel of the audio block in place.

    The per-sample work runs in short runs: level, curve and gain have no recursion and are
    computed for a whole run in loops that vectorise, leaving only the one-pole smoothing as a
    scalar loop. */
template <typename SampleType>
class Compressor
{
public:
    /** Keeps the ProcessSpec (only its sample rate is used) and clears the smoothing state. */
    void prepare (const juce::dsp::ProcessSpec& newSpec)
    {
        spec = newSpec;
        smoothedReduction = 0;
    }

    /** The rate at which blocks will arrive, for example the host rate times an oversampling
        factor; attack and release keep their times in seconds at every rate. */
    void setSampleRate (double newSampleRate) noexcept { spec.sampleRate = newSampleRate; }

    void reset() noexcept { smoothedReduction = 0; }

    /** Processes the audio block in place, reading its level from the side-chain block, which
        must have at least one channel and at least as many samples. */
    template <typename ProcessContext>
    void processWithSidechain (const ProcessContext& audioContext, const ProcessContext& sidechainContext) noexcept
    {
        auto&& audio = audioContext.getOutputBlock();
        auto&& sidechain = sidechainContext.getInputBlock();
        const auto numSamples = audio.getNumSamples();

        updateBlockValues();

        for (size_t start = 0; start < numSamples; start += runLength)
        {
            const auto length = std::min (runLength, numSamples - start);
            processRun (audio, sidechain, start, length);
        }
    }

    /** 0 = "Lin", 1 = "Log". */
    int mode = 1;
    juce::dsp::ProcessSpec spec {};
    CompressorSettings settings { 0, 1, 0, 0, 0, 0, 0, false, 0 };

    SampleType blockThreshold = 0;
    SampleType blockRatio = 0;
    SampleType blockKnee = 0;
    SampleType attackCoefficient = 0;
    SampleType releaseCoefficient = 0;
    SampleType autoMakeUpGain = 0;

    /** Ballistics state: a linear reduction factor in "Lin", a reduction in dB in "Log". */
    SampleType smoothedReduction = 0;

    /** The gain applied at the last processed sample. */
    SampleType outputGain = 0;

private:
    static constexpr size_t runLength = 64;

    /** The ratio at which the stage acts as a limiter. */
    static constexpr SampleType limiterRatio = 200;

    static constexpr SampleType levelFloorDb = -60;
    static constexpr SampleType levelFloorPower = static_cast<SampleType> (1.0e-6);

    void updateBlockValues() noexcept
    {
        blockThreshold = settings.threshold;
        blockRatio = settings.ratio > 30 ? limiterRatio : settings.ratio;
        blockKnee = settings.knee;

        const auto rate = static_cast<SampleType> (spec.sampleRate);
        attackCoefficient = smoothingCoefficient (settings.attack, rate);
        releaseCoefficient = smoothingCoefficient (settings.release, rate);

        if (settings.autoGain)
        {
            const auto makeUpDb = static_cast<double> (blockThreshold) / (static_cast<double> (blockRatio) * -2.0);
            autoMakeUpGain = static_cast<SampleType> (juce::Decibels::decibelsToGain (makeUpDb));
        }
        else
        {
            autoMakeUpGain = 1;
        }
    }

    /** e^(-1 / (rate x seconds)): the one-pole coefficient that covers 1 - 1/e of a step in
        the given time. */
    static SampleType smoothingCoefficient (SampleType milliseconds, SampleType rate) noexcept
    {
        const auto seconds = milliseconds * static_cast<SampleType> (0.001);

        if (seconds == 0 || rate <= 0)
            return 0;

        return std::pow (static_cast<SampleType> (0.36787945), (1 / rate) / seconds);
    }

    template <typename AudioBlock, typename SidechainBlock>
    void processRun (AudioBlock& audio, const SidechainBlock& sidechain, size_t start, size_t length) noexcept
    {
        SampleType detector[runLength];
        SampleType target[runLength];
        SampleType gain[runLength];

        readDetector (sidechain, start, length, detector);
        computeReduction (detector, length, target);
        smooth (detector, target, length, gain);
        toGain (gain, length);
        applyGain (audio, start, length, gain);

        if (length > 0)
            outputGain = gain[length - 1];
    }

    /** The signed mean of the side-chain channels; no rectification, the level squares it. */
    template <typename SidechainBlock>
    static void readDetector (const SidechainBlock& sidechain, size_t start, size_t length, SampleType* detector) noexcept
    {
        const auto numChannels = sidechain.getNumChannels();
        std::fill (detector, detector + length, SampleType (0));

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const auto* samples = sidechain.getChannelPointer (channel) + start;

            for (size_t i = 0; i < length; ++i)
                detector[i] += samples[i];
        }

        const auto count = static_cast<SampleType> (numChannels);

        for (size_t i = 0; i < length; ++i)
            detector[i] /= count;
    }

    /** Level, static curve and, in "Lin", the reduction as a linear factor: the value the
        ballistics move towards. */
    void computeReduction (const SampleType* detector, size_t length, SampleType* target) const noexcept
    {
        const auto threshold = blockThreshold;
        const auto ratio = blockRatio;
        const auto knee = blockKnee;

        // The knee starts W dB below the threshold, where the local ratio is 1.
        const auto width = (levelFloorDb - threshold) * knee * static_cast<SampleType> (-0.25);
        const auto lower = threshold - width;
        const auto upperLimit = threshold + width / ratio;
        const auto kneeSpan = width + width / ratio;

        // The knee test stays outside the loops: inside, the vectoriser would compute both
        // curves for every sample, three divisions more than the hard knee needs.
        if (knee > 0)
        {
            for (size_t i = 0; i < length; ++i)
            {
                const auto level = levelOf (detector[i]);
                const auto upper = std::min (upperLimit, level);
                const auto t = (upper - lower) / kneeSpan;
                const auto localRatio = t + ratio * (1 - t);
                const auto out = lower + (level - lower) / (ratio / localRatio);
                target[i] = level < lower ? SampleType (0) : level - out;
            }
        }
        else
        {
            for (size_t i = 0; i < length; ++i)
            {
                const auto level = levelOf (detector[i]);
                const auto out = lower + (level - lower) / ratio;
                target[i] = level < lower ? SampleType (0) : level - out;
            }
        }

        if (mode == 0)
            for (size_t i = 0; i < length; ++i)
                target[i] = fastmath::decibelsToGain (target[i]);
    }

    /** The level of one detector sample in dB, floored. */
    static SampleType levelOf (SampleType sample) noexcept
    {
        const auto power = sample * sample;
        return power > levelFloorPower ? fastmath::powerToDecibels (power) : levelFloorDb;
    }

    /** The one-pole ballistics: attack while the reduction grows, release otherwise. A
        non-finite detector value holds the state, so one bad sample cannot poison it. */
    void smooth (const SampleType* detector, const SampleType* target, size_t length, SampleType* smoothed) noexcept
    {
        auto state = smoothedReduction;

        for (size_t i = 0; i < length; ++i)
        {
            if (std::isfinite (detector[i]))
            {
                const auto coefficient = target[i] > state ? attackCoefficient : releaseCoefficient;
                state = coefficient * state + (1 - coefficient) * target[i];
            }

            smoothed[i] = state;
        }

        smoothedReduction = state;
    }

    /** Turns the smoothed reduction into the stage gain: 0 dB at rest in both modes. */
    void toGain (SampleType* values, size_t length) const noexcept
    {
        if (mode == 0)
        {
            for (size_t i = 0; i < length; ++i)
                values[i] = fastmath::decibelsToGain (1 - values[i]);
        }
        else
        {
            for (size_t i = 0; i < length; ++i)
                values[i] = fastmath::decibelsToGain (-values[i]);
        }
    }

    template <typename AudioBlock>
    void applyGain (AudioBlock& audio, size_t start, size_t length, const SampleType* gain) const noexcept
    {
        const auto wet = settings.wet;
        const auto dry = 1 - wet;
        const auto makeUp = settings.makeUp;
        const auto autoMakeUp = autoMakeUpGain;

        for (size_t channel = 0; channel < audio.getNumChannels(); ++channel)
        {
            auto* samples = audio.getChannelPointer (channel) + start;

            for (size_t i = 0; i < length; ++i)
                samples[i] = dry * samples[i] + gain[i] * samples[i] * makeUp * autoMakeUp * wet;
        }
    }
};

} // namespace qo
