#pragma once

#include "Fifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <memory>

/** A transform order: the base-two logarithm of the transform size. */
enum class FFTOrder
{
    Order2048 = 11
};

/** Turns the newest samples of a mono buffer into a frame of levels in dB per frequency bin:
    Blackman-Harris window, magnitude transform, level relative to a full-scale sine at a bin's
    centre, and a ballistic that lets a bin rise at most 3.5 dB and fall at most 0.15 dB per
    frame. Finished frames wait in a queue.

    BlockType is the frame type, std::vector<float>: twice the transform size, of which the
    first half of the transform size holds the levels. Call changeOrder before the first frame.
    Not thread-safe: one thread makes and takes the frames. */
template <typename BlockType>
class FFTDataGenerator
{
public:
    /** Sets up transform, window and buffers for `newOrder`; every bin restarts at -48 dB. */
    void changeOrder (FFTOrder newOrder)
    {
        order = newOrder;
        const auto fftSize = getFFTSize();
        const auto frameSize = static_cast<size_t> (2 * fftSize);

        fft = std::make_unique<juce::dsp::FFT> (static_cast<int> (order));
        window = std::make_unique<juce::dsp::WindowingFunction<float>> (
            static_cast<size_t> (fftSize), juce::dsp::WindowingFunction<float>::blackmanHarris, true, 0.0f);

        fftData.assign (frameSize, 0.0f);
        fftDataFifo.prepare (frameSize);
        smoothedData.assign (frameSize, startLevelDb);
    }

    /** Makes one frame from the first transform-size samples of channel 0 of `audioData` (which
        must hold that many) and queues it; levels below `floorDb` read as `floorDb`. A full
        queue drops the frame, but the ballistic still moves on. */
    void produceFFTDataForRendering (const juce::AudioBuffer<float>& audioData, float floorDb)
    {
        const auto fftSize = getFFTSize();
        const auto numBins = fftSize / 2;

        std::fill (fftData.begin(), fftData.end(), 0.0f);
        std::copy_n (audioData.getReadPointer (0), fftSize, fftData.begin());

        window->multiplyWithWindowingTable (fftData.data(), static_cast<size_t> (fftSize));
        fft->performFrequencyOnlyForwardTransform (fftData.data());

        for (size_t bin = 0; bin < static_cast<size_t> (numBins); ++bin)
        {
            // The window sums to the transform size, so a full-scale sine at a bin's centre has
            // the magnitude numBins there: 0 dB.
            const auto magnitude = fftData[bin] / static_cast<float> (numBins);
            const auto level = juce::Decibels::gainToDecibels (magnitude, floorDb);
            fftData[bin] = smoothedData[bin] = followLevel (smoothedData[bin], level);
        }

        fftDataFifo.push (fftData);
    }

    int getFFTSize() const noexcept { return 1 << static_cast<int> (order); }

    int getNumReadyFrames() const noexcept { return fftDataFifo.getNumReady(); }

    /** Copies the oldest waiting frame into `frame`; false when none waits. */
    bool pullFrame (BlockType& frame) { return fftDataFifo.pull (frame); }

private:
    static constexpr float startLevelDb = -48.0f;
    static constexpr float maxRiseDb = 3.5f;
    static constexpr float maxFallDb = 0.15f;

    static float followLevel (float previous, float level) noexcept
    {
        return level > previous ? std::min (level, previous + maxRiseDb) : std::max (level, previous - maxFallDb);
    }

    FFTOrder order = FFTOrder::Order2048;
    BlockType fftData;
    std::unique_ptr<juce::dsp::FFT> fft;
    std::unique_ptr<juce::dsp::WindowingFunction<float>> window;
    Fifo<BlockType> fftDataFifo;
    BlockType smoothedData;
};
