#pragma once

#include "Compressor.h"
#include "SidechainHighPass.h"

#include <juce_dsp/juce_dsp.h>

namespace qo
{

/** The compression road of one block: stereo-linked, or mid/side with a stage per signal, each
    stage reading a high-passed copy of its own signal.

    Everything is sized in prepare() for the largest block at the highest oversampling factor, so
    processing never allocates. */
class KelvoCompressorDSP
{
public:
    using Block = juce::dsp::AudioBlock<float>;

    /** Prepares for blocks of up to maximumBlockSize x maximumOversamplingFactor samples of
        numChannels channels, arriving at hostRate until setProcessingRate says otherwise. */
    void prepare (double hostRate, int maximumBlockSize, int numChannels, int maximumOversamplingFactor);

    /** The rate at which blocks arrive: the host rate times the oversampling factor. The stages'
        times and the side-chain cutoffs keep their real values at every rate. */
    void setProcessingRate (double rate) noexcept;

    /** Clears the stages' smoothing; filters and buffers keep their state. */
    void reset() noexcept;

    /** Compresses the block in place, then stores the shown stage's gain in
        currentGainReductionDb. */
    void process (Block block, const CompressorSettings& stereo, const CompressorSettings& mid,
                  const CompressorSettings& side) noexcept;

    float currentGainReductionDb = 0.0f;
    int curveIndex = 1;

    Compressor<float> stereoCompressor;
    Compressor<float> midCompressor;
    Compressor<float> sideCompressor;

    juce::AudioBuffer<float> midBuffer;
    juce::AudioBuffer<float> sideBuffer;

    bool midSideModeOn = false;
    bool midSideProcessOn = false;

    juce::AudioBuffer<float> stereoSidechainBuffer;
    juce::AudioBuffer<float> midSidechainBuffer;
    juce::AudioBuffer<float> sideSidechainBuffer;

    /** The stereo road filters the mean of its channels, so one filter serves all of them. */
    SidechainHighPass stereoFilter;
    SidechainHighPass midFilter;
    SidechainHighPass sideFilter;

private:
    void processStereo (Block block, const CompressorSettings& settings) noexcept;
    void processMidSide (Block block, const CompressorSettings& midSettings,
                         const CompressorSettings& sideSettings) noexcept;

    static float gainToDecibels (float gain) noexcept;

    double processingRate = 44100.0;
};

} // namespace qo
