/*
 * Runs one block of compression either stereo-linked or as separate mid and side stages, each
 * stage detecting from a high-passed copy of its own signal kept in a preallocated scratch buffer.
 * prepare must come first: it sizes every scratch buffer for the largest oversampled block and
 * designs the filters. setProcessingRate later retunes the stages and sets the rate that every
 * filter redesign in process uses. process picks the road from midSideModeOn and the block's
 * channel count, copies the settings and curveIndex into the stages, and compresses in place. It
 * then leaves the shown stage's gain, in dB, in currentGainReductionDb.
 */
#include "KelvoCompressorDSP.h"

namespace qo
{
namespace
{
    using Block = KelvoCompressorDSP::Block;
    using Context = juce::dsp::ProcessContextReplacing<float>;

    // Cutoff in Hz that the filters get in prepare; each processed block then redesigns them from
    // its own settings' sidechain value.
    constexpr double defaultSidechainCutoff = 20.0;

    /** The first numSamples samples of every channel of a prepared buffer. */
    Block viewOf (juce::AudioBuffer<float>& buffer, size_t numSamples)
    {
        // Block (buffer) spans the buffer's full prepared length and the sub-block trims it, so
        // numSamples must not exceed the capacity given to allocate.
        return Block (buffer).getSubBlock (0, numSamples);
    }

    void allocate (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
    {
        // Drops any old contents and clears the new storage, so every scratch buffer starts
        // silent; it is called only from prepare, never while processing.
        buffer.setSize (numChannels, numSamples, false, true, false);
    }
} // namespace

void KelvoCompressorDSP::prepare (double hostRate, int maximumBlockSize, int numChannels, int maximumOversamplingFactor)
{
    // Samples in the largest oversampled block: 512 host samples at factor 8 need 4096 per scratch
    // channel.
    const auto capacity = maximumBlockSize * maximumOversamplingFactor;
    const auto maximumBlock = static_cast<juce::uint32> (maximumBlockSize);

    midCompressor.prepare ({ hostRate, maximumBlock, 1 });
    sideCompressor.prepare ({ hostRate, maximumBlock, 1 });
    stereoCompressor.prepare ({ hostRate, maximumBlock, static_cast<juce::uint32> (numChannels) });

    // Mid, side and their side chains are single mono signals; only the stereo side chain gets one
    // channel per input channel.
    allocate (midBuffer, 1, capacity);
    allocate (sideBuffer, 1, capacity);
    allocate (midSidechainBuffer, 1, capacity);
    allocate (sideSidechainBuffer, 1, capacity);
    allocate (stereoSidechainBuffer, numChannels, capacity);

    // This also sets processingRate, which the filter designs below read, so it must come before
    // them.
    setProcessingRate (hostRate);

    for (auto* filter : { &stereoFilter, &midFilter, &sideFilter })
    {
        filter->design (defaultSidechainCutoff, processingRate);
        filter->reset();
    }
}

void KelvoCompressorDSP::setProcessingRate (double rate) noexcept
{
    processingRate = rate;

    // Only the stages are retuned here; the filters take the new rate when process next redesigns
    // them.
    for (auto* stage : { &stereoCompressor, &midCompressor, &sideCompressor })
        stage->setSampleRate (rate);
}

void KelvoCompressorDSP::reset() noexcept
{
    midCompressor.reset();
    sideCompressor.reset();
    stereoCompressor.reset();
}

void KelvoCompressorDSP::process (Block block, const CompressorSettings& stereo, const CompressorSettings& mid,
                                  const CompressorSettings& side) noexcept
{
    // A block of fewer than two channels has no side signal, so it takes the stereo road even in
    // mid/side mode.
    if (midSideModeOn && block.getNumChannels() >= 2)
        processMidSide (block, mid, side);
    else
        processStereo (block, stereo);
}

void KelvoCompressorDSP::processStereo (Block block, const CompressorSettings& settings) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    // Nothing to detect nor to compress; the stage's state and gain stay as they are.
    if (numChannels == 0)
    {
        // Reports the gain the stage left on its last block.
        currentGainReductionDb = gainToDecibels (stereoCompressor.outputGain);
        return;
    }

    // The stage's detector reads the mean of its side-chain channels, and the high-pass is
    // linear: filtering the mean once gives what filtering every channel and then averaging
    // gives (to rounding), at a fraction of the cost.
    auto sidechain = viewOf (stereoSidechainBuffer, numSamples).getSingleChannelBlock (0);
    auto* mean = sidechain.getChannelPointer (0);
    sidechain.copyFrom (block.getSingleChannelBlock (0));

    // Adds the remaining channels into the copy of channel 0; with two channels the result after
    // scaling is (L + R) / 2.
    for (size_t channel = 1; channel < numChannels; ++channel)
    {
        const auto* samples = block.getChannelPointer (channel);

        for (size_t i = 0; i < numSamples; ++i)
            mean[i] += samples[i];
    }

    // A lone channel is its own mean and needs no scaling.
    if (numChannels > 1)
        sidechain.multiplyBy (1.0f / static_cast<float> (numChannels));

    // Redesigned every block, so a moved cutoff or a new processing rate takes effect on this
    // block.
    stereoFilter.design (settings.sidechain, processingRate);
    stereoCompressor.settings = settings;
    stereoCompressor.mode = curveIndex;

    // Filters the mean in place before the stage reads it as its detector input.
    stereoFilter.process (mean, numSamples);
    stereoCompressor.processWithSidechain (Context (block), Context (sidechain));

    currentGainReductionDb = gainToDecibels (stereoCompressor.outputGain);
}

void KelvoCompressorDSP::processMidSide (Block block, const CompressorSettings& midSettings,
                                         const CompressorSettings& sideSettings) noexcept
{
    const auto numSamples = block.getNumSamples();
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    auto mid = viewOf (midBuffer, numSamples);
    auto side = viewOf (sideBuffer, numSamples);
    auto midSidechain = viewOf (midSidechainBuffer, numSamples);
    auto sideSidechain = viewOf (sideSidechainBuffer, numSamples);
    auto* midSamples = mid.getChannelPointer (0);
    auto* sideSamples = side.getChannelPointer (0);

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Mid and side are halved sums, so the rebuild below is exact: L = 1 and R = 0.5 give M =
        // 0.75 and S = 0.25, and M + S, M - S return 1 and 0.5.
        midSamples[i] = (left[i] + right[i]) * 0.5f;
        sideSamples[i] = (left[i] - right[i]) * 0.5f;
    }

    // The detector squares its input, so the side chain of the side signal needs no sign.
    midSidechain.copyFrom (mid);
    sideSidechain.copyFrom (side);

    // Each signal has its own filter and filter state, so the mid and side cutoffs can differ
    // without disturbing each other.
    midFilter.design (midSettings.sidechain, processingRate);
    sideFilter.design (sideSettings.sidechain, processingRate);
    midFilter.process (midSidechain.getChannelPointer (0), numSamples);
    sideFilter.process (sideSidechain.getChannelPointer (0), numSamples);

    midCompressor.settings = midSettings;
    sideCompressor.settings = sideSettings;
    midCompressor.mode = curveIndex;
    sideCompressor.mode = curveIndex;

    // Each stage compresses its own signal in place in midBuffer or sideBuffer before the two
    // channels are rebuilt.
    midCompressor.processWithSidechain (Context (mid), Context (midSidechain));
    sideCompressor.processWithSidechain (Context (side), Context (sideSidechain));

    for (size_t i = 0; i < numSamples; ++i)
    {
        left[i] = midSamples[i] + sideSamples[i];
        right[i] = midSamples[i] - sideSamples[i];
    }

    // Only one gain can be shown: the side stage's when midSideProcessOn is set, otherwise the mid
    // stage's.
    const auto& shown = midSideProcessOn ? sideCompressor : midCompressor;
    currentGainReductionDb = gainToDecibels (shown.outputGain);
}

float KelvoCompressorDSP::gainToDecibels (float gain) noexcept
{
    // Gains at or below -100 dB, silence included, report -100; a gain of 0.5 reports about -6.02.
    return juce::Decibels::gainToDecibels (gain, -100.0f);
}

} // namespace qo
