#pragma once

#include "AnalyzerPathGenerator.h"
#include "FFTDataGenerator.h"

#include "engine/StereoSumFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The analyser chain of one feed: every block taken from the feed slides into a window of the
    newest 2048 samples (silence before enough have come), which becomes one frame of levels,
    which becomes one trace; the newest trace is kept for drawing. Message thread only; the feed
    is the one hand-over from the audio thread. */
class PathProducer
{
public:
    /** `fifo` must outlive the producer. */
    explicit PathProducer (StereoSumFifo<juce::AudioBuffer<float>>& fifo);

    /** Drains the feed: all waiting blocks, then all frames, then all paths, for a trace drawn
        in `fftBounds` at `sampleRate` Hz. */
    void process (juce::Rectangle<float> fftBounds, double sampleRate);

    /** The newest trace; empty until the first block has been processed. */
    juce::Path getPath() const { return fftPath; }

private:
    static constexpr float floorDb = -48.0f;

    /** Moves the window left by the block's length and appends the block; a block longer than
        the window contributes its newest samples. */
    void slideIntoMonoBuffer (const juce::AudioBuffer<float>& block);

    void makeFramesFromWaitingBlocks();
    void makePathsFromWaitingFrames (juce::Rectangle<float> fftBounds, double sampleRate);
    void keepNewestPath();

    StereoSumFifo<juce::AudioBuffer<float>>* sourceFifo;
    juce::AudioBuffer<float> monoBuffer;
    FFTDataGenerator<std::vector<float>> fftDataGenerator;
    AnalyzerPathGenerator<juce::Path> pathGenerator;
    juce::Path fftPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathProducer)
};
