#include "PathProducer.h"

#include <algorithm>

PathProducer::PathProducer (StereoSumFifo<juce::AudioBuffer<float>>& fifo) : sourceFifo (&fifo)
{
    fftDataGenerator.changeOrder (FFTOrder::Order2048);
    monoBuffer.setSize (1, fftDataGenerator.getFFTSize());
    monoBuffer.clear();
}

void PathProducer::process (juce::Rectangle<float> fftBounds, double sampleRate)
{
    makeFramesFromWaitingBlocks();
    makePathsFromWaitingFrames (fftBounds, sampleRate);
    keepNewestPath();
}

void PathProducer::makeFramesFromWaitingBlocks()
{
    juce::AudioBuffer<float> block;

    // Only the blocks waiting now: a host rendering faster than real time refills the feed
    // faster than the transforms empty it, and would keep the message thread here for good.
    for (auto waiting = sourceFifo->getNumReady(); waiting > 0; --waiting)
    {
        if (! sourceFifo->pull (block))
            continue;

        slideIntoMonoBuffer (block);
        fftDataGenerator.produceFFTDataForRendering (monoBuffer, floorDb);
    }
}

void PathProducer::slideIntoMonoBuffer (const juce::AudioBuffer<float>& block)
{
    const auto windowSize = monoBuffer.getNumSamples();
    const auto numNew = std::min (block.getNumSamples(), windowSize);
    const auto* newest = block.getReadPointer (0) + (block.getNumSamples() - numNew);
    auto* window = monoBuffer.getWritePointer (0);

    std::copy (window + numNew, window + windowSize, window);
    std::copy (newest, newest + numNew, window + windowSize - numNew);
}

void PathProducer::makePathsFromWaitingFrames (juce::Rectangle<float> fftBounds, double sampleRate)
{
    const auto fftSize = fftDataGenerator.getFFTSize();
    const auto binWidth = static_cast<float> (sampleRate / static_cast<double> (fftSize));
    std::vector<float> frame;
    auto pulledAny = false;

    // Every frame is taken out, but only the newest is shown: the trace of any older one would be
    // made only to be dropped by keepNewestPath.
    while (fftDataGenerator.getNumReadyFrames() > 0)
        pulledAny = fftDataGenerator.pullFrame (frame) || pulledAny;

    if (pulledAny)
        pathGenerator.generatePath (frame, fftBounds, fftSize, binWidth, floorDb);
}

void PathProducer::keepNewestPath()
{
    while (pathGenerator.getNumReadyPaths() > 0)
        pathGenerator.pullPath (fftPath);
}
