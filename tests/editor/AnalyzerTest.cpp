// The spectrum display: its areas, where its traces land and in which colours, and when it
// drains the feeds.

#include "editor/Analyzer.h"
#include "MessageLoop.h"
#include "gui/ImageProbe.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace kelvo::test
{
namespace
{
    constexpr int fftSize = 2048;

    const juce::Colour panelFill (0x5011141A);
    const juce::Colour inputTrace (0xFF6F737B);
    const juce::Colour outputTrace (0xFFE79E79);

    enum class Signal
    {
        none,
        silence,
        fullScale
    };

    /** An impulse at the window's centre whose flat spectrum reads 0 dB in every bin. */
    juce::AudioBuffer<float> fullScaleImpulse()
    {
        std::vector<float> window (fftSize);
        juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), fftSize,
                                                                  juce::dsp::WindowingFunction<float>::blackmanHarris, true);

        juce::AudioBuffer<float> stereo (2, fftSize);
        stereo.clear();

        for (int channel = 0; channel < 2; ++channel)
            stereo.setSample (channel, fftSize / 2, static_cast<float> (fftSize / 2) / window[fftSize / 2]);

        return stereo;
    }

    /** An analyser at the editor's size on two feeds of 2048-sample blocks. */
    struct AnalyserFixture
    {
        AnalyserFixture()
        {
            inputFeed.prepare (fftSize);
            outputFeed.prepare (fftSize);
            analyser.setBounds (0, 0, 406, 155);
        }

        /** Queues `numBlocks` blocks of `signal` in `feed`, each complete. */
        static void send (StereoSumFifo<juce::AudioBuffer<float>>& feed, Signal signal, int numBlocks)
        {
            if (signal == Signal::none)
                return;

            juce::AudioBuffer<float> block (2, fftSize);
            block.clear();

            if (signal == Signal::fullScale)
                block = fullScaleImpulse();

            for (int i = 0; i < numBlocks; ++i)
                feed.update (block);

            juce::AudioBuffer<float> nextSample (2, 1);
            nextSample.clear();
            feed.update (nextSample);
        }

        /** One display tick with the analyser shown. */
        void tick()
        {
            analyser.setVisible (true);
            analyser.timerCallback();
        }

        StereoSumFifo<juce::AudioBuffer<float>> inputFeed;
        StereoSumFifo<juce::AudioBuffer<float>> outputFeed;
        std::atomic<double> sampleRate { 48000.0 };
        SpectrumAnalyzer analyser { &inputFeed, &outputFeed, sampleRate, false };
    };

    /** The analyser's own 60 Hz timer, which it keeps a private base. */
    const juce::Timer& timerOf (const SpectrumAnalyzer& analyser)
    {
        // The one cast the language lets reach a private base. Were the base ever dropped, the
        // cast would quietly reinterpret the analyser as a timer: the check makes that a build
        // error.
        static_assert (std::is_base_of_v<juce::Timer, SpectrumAnalyzer>,
                       "the analyser no longer ticks on a timer of its own");
        return (const juce::Timer&) analyser;
    }

    /** Paints half a pixel lower, so that a 1 px trace along a whole-pixel y fills one row. */
    juce::Image paintHalfAPixelLower (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::translation (0.0f, 0.5f));
        component.paintEntireComponent (g, true);
        return image;
    }

    /** How many of columns 40 to 370 of `row` (inside the trace's span) have `colour`. */
    int countAlongRow (const juce::Image& image, int row, juce::Colour colour)
    {
        return countPixels (image, { 40, row, 331, 1 }, colour, 3);
    }
} // namespace

TEST (SpectrumAnalyzer, AreasAreInsetFromTheBounds)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> render, analysis;
    };

    const Case rows[] = {
        { 406, 155, { 32, 12, 342, 141 }, { 32, 16, 342, 133 } },
        // Smaller than the insets: each removal takes at most what is left.
        { 50, 20, { 32, 12, 0, 6 }, { 32, 16, 0, 0 } },
    };

    StereoSumFifo<juce::AudioBuffer<float>> feed;
    std::atomic<double> rate { 48000.0 };
    SpectrumAnalyzer analyser (&feed, &feed, rate, false);

    for (const auto& row : rows)
    {
        analyser.setSize (row.width, row.height);
        EXPECT_EQ (analyser.getRenderArea(), row.render) << row.width << " x " << row.height;
        EXPECT_EQ (analyser.getAnalysisArea(), row.analysis) << row.width << " x " << row.height;
    }
}

TEST (SpectrumAnalyzer, TracesLandAtTheirLevelsInTheirColoursOverTheTranslucentPanel)
{
    struct Case
    {
        const char* name;
        Signal input, output;
        juce::Colour atZeroDb, atFloor; // rows 32 and 149
    };

    const Case rows[] = {
        { "nothing processed yet", Signal::none, Signal::none, panelFill, panelFill },
        { "input at 0 dB, output silent", Signal::fullScale, Signal::silence, inputTrace, outputTrace },
        { "input silent, output at 0 dB", Signal::silence, Signal::fullScale, outputTrace, inputTrace },
        { "both silent: the output is drawn over the input", Signal::silence, Signal::silence, panelFill, outputTrace },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AnalyserFixture fixture;

        // 14 frames bring a 0 dB bin from the starting floor to 0 dB.
        AnalyserFixture::send (fixture.inputFeed, row.input, 14);
        AnalyserFixture::send (fixture.outputFeed, row.output, 14);
        fixture.tick();

        const auto image = paintHalfAPixelLower (fixture.analyser);
        EXPECT_EQ (countAlongRow (image, 32, row.atZeroDb), 331);
        EXPECT_EQ (countAlongRow (image, 149, row.atFloor), 331);

        // The traces are 1 px thin; everything else is the panel.
        for (const auto panelRow : { 1, 31, 33, 90, 148, 150, 154 })
            EXPECT_EQ (countPixels (image, { 0, panelRow, 406, 1 }, panelFill, 3), 406) << "row " << panelRow;
    }
}

TEST (SpectrumAnalyzer, ReadsTheSampleRateOnEveryTick)
{
    AnalyserFixture fixture;

    // The last bin lies at 1.026 of the area's width at 48 kHz, 1.127 at 96 kHz: past the
    // component's right edge, where the bounds clip it.
    const auto traceEnd = [&] {
        const auto image = paintHalfAPixelLower (fixture.analyser);
        return boundsOfColour (image, { 0, 149, 406, 1 }, inputTrace).getRight();
    };

    AnalyserFixture::send (fixture.inputFeed, Signal::silence, 1);
    fixture.tick();
    EXPECT_EQ (traceEnd(), 32 + 350);

    fixture.sampleRate = 96000.0;
    AnalyserFixture::send (fixture.inputFeed, Signal::silence, 1);
    fixture.tick();
    EXPECT_EQ (traceEnd(), 406);
}

TEST (SpectrumAnalyzer, TimerDrainsTheFeedsOnlyWhileTheAnalyserItselfIsVisible)
{
    AnalyserFixture fixture;
    AnalyserFixture::send (fixture.inputFeed, Signal::silence, 3);

    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (timerOf (fixture.analyser)));
    EXPECT_EQ (fixture.inputFeed.getNumReady(), 3) << "hidden: the blocks wait";
    EXPECT_EQ (countAlongRow (paintHalfAPixelLower (fixture.analyser), 149, inputTrace), 0);

    // A hidden parent does not matter, only the analyser's own flag.
    juce::Component hiddenParent;
    hiddenParent.addChildComponent (fixture.analyser);
    fixture.analyser.setVisible (true);

    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (timerOf (fixture.analyser)));
    EXPECT_EQ (fixture.inputFeed.getNumReady(), 0);
    EXPECT_EQ (countAlongRow (paintHalfAPixelLower (fixture.analyser), 149, inputTrace), 331);

    hiddenParent.removeChildComponent (&fixture.analyser);
}

} // namespace kelvo::test
