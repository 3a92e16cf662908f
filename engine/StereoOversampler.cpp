#include "StereoOversampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <cstring>
#include <type_traits>

namespace
{
    constexpr int lanesPerSet = 4;

#if JUCE_USE_SIMD
    /** Four lanes in the platform's SIMD register (SSE, NEON). Only element-wise additions,
        subtractions and multiplications, each rounded on its own as in the framework's scalar
        loops: no fused multiply-add, nothing reassociated. */
    struct RegisterLanes
    {
        using Register = juce::dsp::SIMDRegister<float>;
        using Ops = Register::NativeOps;

        Register value;

        static RegisterLanes load (const float* aligned) noexcept { return { Register::fromRawArray (aligned) }; }
        void store (float* aligned) const noexcept { value.copyToRawArray (aligned); }

        /** The lanes of a where the mask's bits are set, those of b where they are clear. */
        static RegisterLanes select (RegisterLanes mask, RegisterLanes a, RegisterLanes b) noexcept
        {
            const auto m = mask.value.value;
            return { Register::fromNative (Ops::bit_or (Ops::bit_and (m, a.value.value),
                                                        Ops::bit_notand (m, b.value.value))) };
        }

        friend RegisterLanes operator+ (RegisterLanes a, RegisterLanes b) noexcept { return { a.value + b.value }; }
        friend RegisterLanes operator- (RegisterLanes a, RegisterLanes b) noexcept { return { a.value - b.value }; }
        friend RegisterLanes operator* (RegisterLanes a, RegisterLanes b) noexcept { return { a.value * b.value }; }
    };
#endif

    /** The same four lanes as plain floats, for targets whose SIMD register is wider than four
        floats (AVX) or that have none; compilers still map these loops onto vector instructions
        where they can. */
    struct ArrayLanes
    {
        float value[lanesPerSet];

        static ArrayLanes load (const float* source) noexcept
        {
            ArrayLanes lanes;
            std::copy (source, source + lanesPerSet, lanes.value);
            return lanes;
        }

        void store (float* destination) const noexcept { std::copy (value, value + lanesPerSet, destination); }

        static ArrayLanes select (ArrayLanes mask, ArrayLanes a, ArrayLanes b) noexcept
        {
            ArrayLanes selected;

            for (int lane = 0; lane < lanesPerSet; ++lane)
            {
                std::uint32_t maskBits, aBits, bBits;
                std::memcpy (&maskBits, &mask.value[lane], sizeof (maskBits));
                std::memcpy (&aBits, &a.value[lane], sizeof (aBits));
                std::memcpy (&bBits, &b.value[lane], sizeof (bBits));
                const auto bits = (maskBits & aBits) | (~maskBits & bBits);
                std::memcpy (&selected.value[lane], &bits, sizeof (bits));
            }

            return selected;
        }

        template <typename Operation>
        static ArrayLanes combine (ArrayLanes a, ArrayLanes b, Operation operation) noexcept
        {
            ArrayLanes result;

            for (int lane = 0; lane < lanesPerSet; ++lane)
                result.value[lane] = operation (a.value[lane], b.value[lane]);

            return result;
        }

        friend ArrayLanes operator+ (ArrayLanes a, ArrayLanes b) noexcept { return combine (a, b, std::plus<float>()); }
        friend ArrayLanes operator- (ArrayLanes a, ArrayLanes b) noexcept { return combine (a, b, std::minus<float>()); }
        friend ArrayLanes operator* (ArrayLanes a, ArrayLanes b) noexcept { return combine (a, b, std::multiplies<float>()); }
    };

#if JUCE_USE_SIMD
    using Lanes = std::conditional_t<juce::dsp::SIMDRegister<float>::SIMDNumElements == lanesPerSet, RegisterLanes, ArrayLanes>;
#else
    using Lanes = ArrayLanes;
#endif

    /** All bits set in the direct lanes (0 and 1), clear in the delayed lanes (2 and 3). */
    Lanes directLaneMask() noexcept
    {
        constexpr std::uint32_t bits[lanesPerSet] { 0xffffffffu, 0xffffffffu, 0u, 0u };
        alignas (16) float lanes[lanesPerSet];
        std::memcpy (lanes, bits, sizeof (lanes));
        return Lanes::load (lanes);
    }

    /** A stage's all-pass sections, numSections per lane, with the states held in registers for
        the length of a block. A delayed branch one section shorter than the direct one passes its
        lanes through the last section unchanged: an identity, where a zero coefficient would
        delay them by a sample. */
    template <size_t numSections, bool delayedIsShorter>
    class AllpassLanes
    {
    public:
        /** Sets is an array of aligned four-float sets, one per section. */
        template <typename Sets>
        AllpassLanes (const Sets& alphaSets, const Sets& stateSets) noexcept
        {
            static_assert (numSections <= std::tuple_size_v<Sets>, "more sections than the stage stores");

            for (size_t n = 0; n < numSections; ++n)
            {
                alphas[n] = Lanes::load (alphaSets[n].lanes);
                states[n] = Lanes::load (stateSets[n].lanes);
            }
        }

        template <typename Sets>
        void saveStates (Sets& stateSets) const noexcept
        {
            for (size_t n = 0; n < numSections; ++n)
                states[n].store (stateSets[n].lanes);
        }

        /** One sample of all four chains, with the framework's section update and its rounding. */
        forcedinline Lanes process (Lanes x) noexcept
        {
            for (size_t n = 0; n < numSections; ++n)
            {
                const auto output = alphas[n] * x + states[n];
                states[n] = x - alphas[n] * output;
                x = delayedIsShorter && n == numSections - 1 ? Lanes::select (directLanes, output, x) : output;
            }

            return x;
        }

    private:
        Lanes alphas[numSections];
        Lanes states[numSections];
        const Lanes directLanes = directLaneMask();
    };

    /** Compile-time section layout of a stage, from the framework's section count. */
    template <int numFrameworkSections>
    struct Layout
    {
        static constexpr size_t numSections = (numFrameworkSections + 1) / 2;
        static constexpr bool delayedIsShorter = numFrameworkSections % 2 != 0;
        using Chains = AllpassLanes<numSections, delayedIsShorter>;
    };

    /** Sections per 2x stage in the framework's maximum-quality designs, stage 0 (at the host
        rate) first. The stages run fused, which needs their layouts at compile time; the
        constructor checks them against the designs. */
    constexpr int upsamplingSections[] { 7, 5, 4 };
    constexpr int downsamplingSections[] { 6, 4, 3 };

    Lanes lanesOf (float a, float b, float c, float d) noexcept
    {
        alignas (16) const float lanes[lanesPerSet] { a, b, c, d };
        return Lanes::load (lanes);
    }

    /** One input frame through the upsampling stages from this one on: each stage turns a frame
        into two, so the last one writes 2^(stages left) frames. Depth first, so that each stage
        still takes its frames in order. */
    template <size_t stage, typename Cascade>
    forcedinline void upsampleFrame (Cascade& cascade, float inputLeft, float inputRight, float* left, float* right) noexcept
    {
        constexpr auto numStages = std::tuple_size_v<Cascade>;
        alignas (16) float frames[lanesPerSet];

        // Each channel feeds both branches: [left, right, left, right].
        std::get<stage> (cascade).process (lanesOf (inputLeft, inputRight, inputLeft, inputRight)).store (frames);

        if constexpr (stage + 1 == numStages)
        {
            left[0] = frames[0];
            right[0] = frames[1];
            left[1] = frames[2];
            right[1] = frames[3];
        }
        else
        {
            constexpr size_t half = size_t { 1 } << (numStages - stage - 1);
            upsampleFrame<stage + 1> (cascade, frames[0], frames[1], left, right);
            upsampleFrame<stage + 1> (cascade, frames[2], frames[3], left + half, right + half);
        }
    }

    /** One output frame of this downsampling stage, from the 2^(stages left) oversampled frames
        the stages after it reduce to two. Depth first, so that each stage still takes its frames
        in order. The output is the mean of the direct branch and the delayed branch's previous
        result. */
    template <size_t stage, typename Cascade, typename Delays>
    forcedinline void downsampleFrame (Cascade& cascade, Delays& delays, const float* left, const float* right,
                          float (&frame)[2]) noexcept
    {
        constexpr auto numStages = std::tuple_size_v<Cascade>;
        Lanes input;

        // The earlier frame feeds the direct lanes, the later one the delayed lanes.
        if constexpr (stage + 1 == numStages)
        {
            input = lanesOf (left[0], right[0], left[1], right[1]);
        }
        else
        {
            constexpr size_t half = size_t { 1 } << (numStages - stage - 1);
            float earlier[2], later[2];
            downsampleFrame<stage + 1> (cascade, delays, left, right, earlier);
            downsampleFrame<stage + 1> (cascade, delays, left + half, right + half, later);
            input = lanesOf (earlier[0], earlier[1], later[0], later[1]);
        }

        alignas (16) float result[lanesPerSet];
        std::get<stage> (cascade).process (input).store (result);

        auto& delay = delays[stage];
        frame[0] = (delay[0] + result[0]) * 0.5f;
        frame[1] = (delay[1] + result[1]) * 0.5f;
        delay[0] = result[2];
        delay[1] = result[3];
    }

    /** The upsampling stages 0..n-1 of stages, with their states in registers while they last. */
    template <typename Stages, size_t... stageIndices>
    auto loadUpsamplingCascade (const Stages& stages, std::index_sequence<stageIndices...>) noexcept
    {
        using Cascade = std::tuple<typename Layout<upsamplingSections[stageIndices]>::Chains...>;
        return Cascade { { stages[stageIndices].up.alphas, stages[stageIndices].up.states }... };
    }

    template <typename Stages, size_t... stageIndices>
    auto loadDownsamplingCascade (const Stages& stages, std::index_sequence<stageIndices...>) noexcept
    {
        using Cascade = std::tuple<typename Layout<downsamplingSections[stageIndices]>::Chains...>;
        return Cascade { { stages[stageIndices].down.alphas, stages[stageIndices].down.states }... };
    }

    template <typename Cascade, typename Stages, size_t... stageIndices>
    void saveUpsamplingCascade (const Cascade& cascade, Stages& stages, std::index_sequence<stageIndices...>) noexcept
    {
        (std::get<stageIndices> (cascade).saveStates (stages[stageIndices].up.states), ...);
    }

    template <typename Cascade, typename Stages, size_t... stageIndices>
    void saveDownsamplingCascade (const Cascade& cascade, Stages& stages, std::index_sequence<stageIndices...>) noexcept
    {
        (std::get<stageIndices> (cascade).saveStates (stages[stageIndices].down.states), ...);
    }

    /** Calls function with std::make_index_sequence<factorExponent>, for 1 <= factorExponent <= 3. */
    template <typename Function>
    void withStages (size_t factorExponent, Function&& function) noexcept
    {
        switch (factorExponent)
        {
            case 1:  function (std::make_index_sequence<1>()); break;
            case 2:  function (std::make_index_sequence<2>()); break;
            case 3:  function (std::make_index_sequence<3>()); break;
            default: jassertfalse; break;
        }
    }

    using Design = juce::dsp::FilterDesign<float>;
    using Structure = Design::IIRPolyphaseAllpassStructure;
    using Polynomial = juce::dsp::Polynomial<float>;

    /** Multiplies a branch's sections into one numerator and one denominator polynomial. */
    void multiplyBranch (const juce::ReferenceCountedArray<juce::dsp::IIR::Coefficients<float>>& branch,
                         Polynomial& numerator, Polynomial& denominator)
    {
        constexpr auto one = 1.0f;

        for (auto* section : branch)
        {
            const auto* c = section->getRawCoefficients();

            if (section->getFilterOrder() == 1)
            {
                numerator = numerator.getProductWith (Polynomial ({ c[0], c[1] }));
                denominator = denominator.getProductWith (Polynomial ({ one, c[2] }));
            }
            else
            {
                numerator = numerator.getProductWith (Polynomial ({ c[0], c[1], c[2] }));
                denominator = denominator.getProductWith (Polynomial ({ one, c[3], c[4] }));
            }
        }
    }

    /** The framework's latency figure for one half-band filter: the group delay near DC of the
        single IIR filter equal to its two branches, built in single precision step by step as
        the framework builds it, so that the figure and the fractional delay derived from it
        agree to the last bit. */
    float groupDelayNearDc (const Structure& structure)
    {
        constexpr auto one = 1.0f;
        Polynomial directNumerator ({ one }), directDenominator ({ one });
        Polynomial delayedNumerator ({ one }), delayedDenominator ({ one });
        multiplyBranch (structure.directPath, directNumerator, directDenominator);
        multiplyBranch (structure.delayedPath, delayedNumerator, delayedDenominator);

        auto numerator = directNumerator.getProductWith (delayedDenominator)
                                   .getSumWith (delayedNumerator.getProductWith (directDenominator));
        auto denominator = directDenominator.getProductWith (delayedDenominator);

        juce::dsp::IIR::Coefficients<float> equivalent;
        equivalent.coefficients.clear();
        const auto inversion = one / denominator[0];

        for (int i = 0; i <= numerator.getOrder(); ++i)
            equivalent.coefficients.add (numerator[i] * inversion);

        for (int i = 1; i <= denominator.getOrder(); ++i)
            equivalent.coefficients.add (denominator[i] * inversion);

        constexpr double frequency = 0.0001;
        const auto phase = equivalent.getPhaseForFrequency (frequency, 1.0);
        return static_cast<float> (-phase / (frequency * juce::MathConstants<double>::twoPi));
    }
} // namespace

//==============================================================================
float StereoOversampler::Chains::design (float normalisedTransitionWidth, float stopbandAmplitudeDb)
{
    const auto structure = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (normalisedTransitionWidth,
                                                                                  stopbandAmplitudeDb);

    // The framework's section order: the direct branch, then the delayed branch after its
    // leading one-sample delay (which the polyphase structure itself provides).
    std::vector<float> coefficients;

    for (auto* section : structure.directPath)
        coefficients.push_back (section->coefficients[0]);

    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    jassert (! coefficients.empty() && coefficients.size() <= 2 * maximumSectionsPerBranch);
    numFrameworkSections = std::min (static_cast<int> (coefficients.size()), 2 * maximumSectionsPerBranch);

    const auto numDelayed = numFrameworkSections / 2;
    const auto numDirect = numFrameworkSections - numDelayed;

    for (int n = 0; n < numDirect; ++n)
    {
        const auto direct = coefficients[static_cast<size_t> (n)];
        const auto delayed = n < numDelayed ? coefficients[static_cast<size_t> (numDirect + n)] : 0.0f;
        alphas[static_cast<size_t> (n)] = { { direct, direct, delayed, delayed } };
    }

    return groupDelayNearDc (structure);
}

void StereoOversampler::Chains::clear() noexcept
{
    states.fill ({});
}

void StereoOversampler::Chains::snapStatesToZero() noexcept
{
    // The framework flushes its all-pass states after every block (on Intel only); doing the
    // same keeps the two identical, tails included.
    for (auto& set : states)
        for (auto& state : set.lanes)
            juce::dsp::util::snapToZero (state);
}

//==============================================================================
void StereoOversampler::FractionalDelay::setDelay (float newDelay) noexcept
{
    // The framework's Thiran delay line: a fraction below 0.618 borrows a whole sample, since
    // the first-order all-pass renders small fractions poorly. The oversampler asks only for
    // delays in [0.618, 1.618), which leaves no whole sample to delay by.
    delay = juce::jlimit (0.0f, 8.0f, newDelay);
    auto whole = static_cast<int> (std::floor (delay));
    auto fraction = delay - static_cast<float> (whole);

    if (fraction < 0.618f && whole >= 1)
    {
        ++fraction;
        --whole;
    }

    jassert (whole == 0);
    alpha = (1 - fraction) / (1 + fraction);
}

void StereoOversampler::FractionalDelay::clear() noexcept
{
    std::fill (std::begin (previousInput), std::end (previousInput), 0.0f);
    std::fill (std::begin (previousOutput), std::end (previousOutput), 0.0f);
}

void StereoOversampler::FractionalDelay::process (float (&frame)[2]) noexcept
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto output = previousInput[channel] + alpha * (frame[channel] - previousOutput[channel]);
        previousInput[channel] = frame[channel];
        previousOutput[channel] = output;
        frame[channel] = output;
    }
}

//==============================================================================
StereoOversampler::StereoOversampler (size_t newFactorExponent)
{
    jassert (newFactorExponent <= maximumFactorExponent);
    factorExponent = std::min (newFactorExponent, maximumFactorExponent);
    factor = size_t { 1 } << factorExponent;

    // The framework's maximum-quality parameters: the first stage, nearest the host rate, gets
    // the narrowest transition band; each later stage relaxes the stopband by 10 dB.
    for (size_t n = 0; n < factorExponent; ++n)
    {
        const auto widening = n == 0 ? 0.5f : 1.0f;
        auto& stage = stages[n];
        stage.latency = stage.up.design (0.10f * widening, -90.0f + 10.0f * static_cast<float> (n));
        stage.latency += stage.down.design (0.12f * widening, -75.0f + 10.0f * static_cast<float> (n));

        jassert (stage.up.numFrameworkSections == upsamplingSections[n]);
        jassert (stage.down.numFrameworkSections == downsamplingSections[n]);
    }

}

void StereoOversampler::initProcessing (size_t maximumSamplesBeforeOversampling)
{
    maximumSamples = maximumSamplesBeforeOversampling;
    setFractionalDelay();

    oversampled.setSize (2, static_cast<int> (maximumSamples * factor), false, false, true);
    ready = true;
    reset();
}

void StereoOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        stage.up.clear();
        stage.down.clear();
        std::fill (std::begin (stage.downDelay), std::end (stage.downDelay), 0.0f);
    }

    fractionalDelay.clear();
    oversampled.clear();
}

void StereoOversampler::setUsingIntegerLatency (bool shouldUseIntegerLatency) noexcept
{
    usingIntegerLatency = shouldUseIntegerLatency;
}

float StereoOversampler::getLatencyInSamples() const noexcept
{
    const auto latency = uncompensatedLatency();
    return usingIntegerLatency ? latency + fractionalDelay.delay : latency;
}

float StereoOversampler::uncompensatedLatency() const noexcept
{
    // Summed in the framework's order and precision: each stage's figure in host samples.
    auto latency = 0.0f;
    size_t order = 1;

    for (size_t n = 0; n < factorExponent; ++n)
    {
        order *= 2;
        latency += stages[n].latency / static_cast<float> (order);
    }

    return latency;
}

void StereoOversampler::setFractionalDelay() noexcept
{
    // The delay that brings the latency up to the next whole sample; a fraction below 0.618 gets
    // a whole sample more, as the Thiran all-pass renders small fractions poorly. Like the
    // framework, this is settled in initProcessing(): until then the latency reads as if no
    // delay were used.
    const auto latency = uncompensatedLatency();
    auto delay = 1.0f - (latency - std::floor (latency));

    if (delay == 1.0f)
        delay = 0.0f;
    else if (delay < 0.618f)
        delay += 1.0f;

    fractionalDelay.setDelay (delay);
}

//==============================================================================
juce::dsp::AudioBlock<float> StereoOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept
{
    if (! ready || inputBlock.getNumChannels() < 2 || maximumSamples == 0)
        return {};

    jassert (inputBlock.getNumSamples() <= maximumSamples);
    const auto numSamples = std::min (inputBlock.getNumSamples(), maximumSamples);
    const auto* left = inputBlock.getChannelPointer (0);
    const auto* right = inputBlock.getChannelPointer (1);
    auto output = juce::dsp::AudioBlock<float> (oversampled).getSubBlock (0, numSamples * factor);

    if (factorExponent == 0)
    {
        std::copy (left, left + numSamples, output.getChannelPointer (0));
        std::copy (right, right + numSamples, output.getChannelPointer (1));
        return output;
    }

    upsample (left, right, numSamples);
    return output;
}

void StereoOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept
{
    if (! ready || outputBlock.getNumChannels() < 2 || maximumSamples == 0)
        return;

    jassert (outputBlock.getNumSamples() <= maximumSamples);
    const auto numSamples = std::min (outputBlock.getNumSamples(), maximumSamples);
    auto* left = outputBlock.getChannelPointer (0);
    auto* right = outputBlock.getChannelPointer (1);
    const auto* oversampledLeft = oversampled.getReadPointer (0);
    const auto* oversampledRight = oversampled.getReadPointer (1);

    if (factorExponent == 0)
    {
        std::copy (oversampledLeft, oversampledLeft + numSamples, left);
        std::copy (oversampledRight, oversampledRight + numSamples, right);
        return;
    }

    downsample (left, right, numSamples);
}

void StereoOversampler::upsample (const float* left, const float* right, size_t numSamples) noexcept
{
    auto* upLeft = oversampled.getWritePointer (0);
    auto* upRight = oversampled.getWritePointer (1);

    withStages (factorExponent, [&] (auto stageIndices)
    {
        auto cascade = loadUpsamplingCascade (stages, stageIndices);

        for (size_t i = 0; i < numSamples; ++i)
            upsampleFrame<0> (cascade, left[i], right[i], upLeft + (i << factorExponent), upRight + (i << factorExponent));

        saveUpsamplingCascade (cascade, stages, stageIndices);
    });

    for (size_t n = 0; n < factorExponent; ++n)
        stages[n].up.snapStatesToZero();
}

void StereoOversampler::downsample (float* left, float* right, size_t numSamples) noexcept
{
    const auto* upLeft = oversampled.getReadPointer (0);
    const auto* upRight = oversampled.getReadPointer (1);
    const auto delayed = usingIntegerLatency && fractionalDelay.delay > 0.0f;

    withStages (factorExponent, [&] (auto stageIndices)
    {
        auto cascade = loadDownsamplingCascade (stages, stageIndices);
        std::array<std::array<float, 2>, stageIndices.size()> delays;

        for (size_t n = 0; n < delays.size(); ++n)
            delays[n] = { stages[n].downDelay[0], stages[n].downDelay[1] };

        for (size_t i = 0; i < numSamples; ++i)
        {
            float frame[2];
            downsampleFrame<0> (cascade, delays, upLeft + (i << factorExponent), upRight + (i << factorExponent), frame);

            if (delayed)
                fractionalDelay.process (frame);

            left[i] = frame[0];
            right[i] = frame[1];
        }

        for (size_t n = 0; n < delays.size(); ++n)
            std::copy (delays[n].begin(), delays[n].end(), stages[n].downDelay);

        saveDownsamplingCascade (cascade, stages, stageIndices);
    });

    for (size_t n = 0; n < factorExponent; ++n)
        stages[n].down.snapStatesToZero();
}
