#pragma once

#include "Fifo.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <vector>

/** Turns a frame of levels in dB into a trace: x on a logarithmic axis with 20 Hz at 0 and
    20 kHz at the area's width, y from the area's height (the floor) up to its top (0 dB).
    Finished paths wait in a queue.

    x starts at 0 while y already contains the area's top: the caller moves the path by the
    area's x before drawing (and by its y, which then counts twice). Not thread-safe. */
template <typename PathType>
class AnalyzerPathGenerator
{
public:
    /** Builds the path of bin 0 and every second bin from 1 below fftSize / 2, and queues it.
        Bins whose level maps to no finite y are left out. */
    void generatePath (const std::vector<float>& renderData, juce::Rectangle<float> fftBounds, int fftSize,
                       float binWidth, float floorDb)
    {
        const auto width = fftBounds.getWidth();
        const auto top = fftBounds.getY();
        const auto height = fftBounds.getHeight();
        const auto numBins = fftSize / 2;

        const auto levelToY = [=] (float level) { return juce::jmap (level, floorDb, 0.0f, height, top); };

        PathType path;
        path.preallocateSpace (3 * static_cast<int> (width));
        path.startNewSubPath (0.0f, levelToY (renderData[0]));

        for (int bin = 1; bin < numBins; bin += 2)
        {
            const auto y = levelToY (renderData[static_cast<size_t> (bin)]);
            const auto x = std::floor (width * decadesAbove20Hz (static_cast<float> (bin) * binWidth) / 3.0f);

            // x is not finite only without a sample rate (bin width 0).
            if (std::isfinite (y) && std::isfinite (x))
                path.lineTo (static_cast<float> (static_cast<int> (x)), y);
        }

        pathFifo.push (path);
    }

    int getNumReadyPaths() const noexcept { return pathFifo.getNumReady(); }

    /** Copies the oldest waiting path into `path`; false when none waits. */
    bool pullPath (PathType& path) { return pathFifo.pull (path); }

private:
    /** The axis spans three decades, 20 Hz to 20 kHz. */
    static float decadesAbove20Hz (float frequency) { return std::log10 (frequency) - std::log10 (20.0f); }

    Fifo<PathType> pathFifo;
};
