#include "KelvoEffectProcessor.h"

namespace
{
    using Oversampler = juce::dsp::Oversampling<float>;

    Oversampler makeOversampler (size_t factorExponent)
    {
        constexpr size_t stereo = 2;
        constexpr bool maximumQuality = true;
        constexpr bool integerLatency = false; // switched on once prepared
        return Oversampler (stereo, factorExponent, Oversampler::filterHalfBandPolyphaseIIR, maximumQuality, integerLatency);
    }
} // namespace

KelvoEffectProcessor::KelvoEffectProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      oversamplers { makeOversampler (0), makeOversampler (1), makeOversampler (2), makeOversampler (3) }
{
}
