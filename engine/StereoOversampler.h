#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** Stereo oversampling by 2^k, k = 0..3, that sounds exactly like the framework's
    juce::dsp::Oversampling<float> for two channels with half-band polyphase IIR filters at
    maximum quality: the same filter design per 2x stage, the same all-pass sections in the same
    order, the same latency and the same fractional delay that rounds it to whole samples.

    What differs is the speed. In every 2x stage the left and right channels each run a direct
    and a delayed branch of all-pass sections, four chains that never read each other's state;
    here they run side by side in the four lanes of one SIMD register, [left direct, right direct,
    left delayed, right delayed], where the framework runs them one scalar chain after another.
    In that lane order a stage's four results are two consecutive stereo frames (upsampling), and
    two consecutive stereo frames are a stage's four inputs (downsampling).

    Each all-pass section feeds its state back from one sample to the next, so a stage cannot
    run faster than that loop's latency allows, however wide the register. The stages therefore
    run together, one host frame at a time through all of them, rather than one stage over the
    whole block after another: the processor overlaps the feedback loops of different stages.
    Every stage still sees its samples in order, and so computes exactly what it would alone.

    initProcessing() allocates; reset() and the processing calls never allocate nor lock. */
class StereoOversampler
{
public:
    /** Up and down by 2^factorExponent; exponents above 3 are taken as 3. */
    explicit StereoOversampler (size_t factorExponent);

    /** Sizes the buffers for host blocks of up to maximumSamplesBeforeOversampling samples and
        clears all state. */
    void initProcessing (size_t maximumSamplesBeforeOversampling);

    /** Clears the filters, the fractional delay and the buffers. */
    void reset() noexcept;

    /** With integer latency on, a fractional delay after the downsampling makes the total latency
        a whole number of host samples. */
    void setUsingIntegerLatency (bool shouldUseIntegerLatency) noexcept;

    /** The latency in host samples, including the fractional delay while it is used (and, as
        the framework's, once initProcessing() has settled that delay). */
    float getLatencyInSamples() const noexcept;

    size_t getOversamplingFactor() const noexcept { return factor; }

    /** Upsamples a stereo block of at most the prepared size into the oversampler's own buffer and
        returns a view of it, numSamples x factor samples long. Before initProcessing(), or for a
        block with fewer than two channels, the view is empty. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept;

    /** Downsamples the oversampler's buffer (as processSamplesUp returned it, usually processed in
        place since) into the first two channels of outputBlock. */
    void processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept;

private:
    static constexpr size_t maximumFactorExponent = 3;
    static constexpr int numLanes = 4;

    /** The framework's designs for these parameters need four sections per branch at most. */
    static constexpr int maximumSectionsPerBranch = 4;

    /** Four floats on a SIMD register boundary, one per lane. */
    struct alignas (16) LaneSet
    {
        float lanes[numLanes];
    };

    /** The all-pass chains of one direction of one 2x stage. Section n of the lanes holds the
        framework's direct-branch coefficient n in the direct lanes and its delayed-branch
        coefficient n in the delayed lanes. When the framework's section count is odd the
        delayed branch is one section shorter, and its last section is an identity in the
        delayed lanes only. */
    struct Chains
    {
        int numFrameworkSections = 0;
        std::array<LaneSet, maximumSectionsPerBranch> alphas {};
        std::array<LaneSet, maximumSectionsPerBranch> states {};

        /** Designs the framework's filter for these parameters and returns its latency figure,
            in samples at the stage's higher rate. */
        float design (float normalisedTransitionWidth, float stopbandAmplitudeDb);
        void clear() noexcept;
        void snapStatesToZero() noexcept;
    };

    struct Stage
    {
        Chains up, down;

        /** Left and right delayed-branch outputs of the previous downsampled frame. */
        float downDelay[2] {};

        /** This stage's latency in samples at its higher rate, as the framework computes it. */
        float latency = 0.0f;
    };

    /** A first-order Thiran all-pass that delays by a fraction of a sample, per channel. */
    struct FractionalDelay
    {
        float delay = 0.0f;
        float alpha = 0.0f;
        float previousInput[2] {};
        float previousOutput[2] {};

        void setDelay (float newDelay) noexcept;
        void clear() noexcept;
        void process (float (&frame)[2]) noexcept;
    };

    void upsample (const float* left, const float* right, size_t numSamples) noexcept;
    void downsample (float* left, float* right, size_t numSamples) noexcept;
    float uncompensatedLatency() const noexcept;
    void setFractionalDelay() noexcept;

    size_t factorExponent = 0;
    size_t factor = 1;
    std::array<Stage, maximumFactorExponent> stages;
    FractionalDelay fractionalDelay;
    bool usingIntegerLatency = false;

    bool ready = false;
    size_t maximumSamples = 0;

    /** The oversampled block the caller processes, one channel after the other. */
    juce::AudioBuffer<float> oversampled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoOversampler)
};
