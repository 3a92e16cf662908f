// The built bundles' window as a host shows it: created through the framework's hosting (the
// VST3 view, the LV2 UI through the framework's LV2 UI hosting), embedded in a window of the
// host's on the display, and closed again, twenty times while an audio thread processes.

#include "HostedBundles.h"
#include "MessageLoop.h"
#include "RepeatingThread.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace
{
using kelvo::test::Format;
using kelvo::test::hostBlock;
using kelvo::test::hostRate;

constexpr int windowWidth = 1250;
constexpr int windowHeight = 375;

/** The top bar's fill, which the plug-in paints across the window's whole width. */
const juce::Colour topBarColour { 0xff242832 };

/** The colour the display shows at a point of the screen: what the plug-in's own window, embedded
    in the host's, has painted there (the host's side draws nothing of it). */
juce::Colour displayedColourAt (juce::Point<int> screenPosition)
{
    const auto pixel = kelvo::test::captureDisplay ({ screenPosition.x, screenPosition.y, 1, 1 });
    return pixel.isValid() ? pixel.getPixelAt (0, 0) : juce::Colour();
}

class HostedEditor : public kelvo::test::HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        prepare();
        ASSERT_TRUE (instance().hasEditor());
        audio.start ([this] { processOneBlock(); });
    }

    void TearDown() override
    {
        audio.stop();
        HostedPluginTest::TearDown();
    }

    /** The audio thread's work: one block of a tone at the pace a sound card asks for it. */
    void processOneBlock()
    {
        for (int i = 0; i < hostBlock; ++i, ++position)
        {
            const auto sample = static_cast<float> (0.5 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * position / hostRate));
            block.setSample (0, i, sample);
            block.setSample (1, i, sample);
        }

        instance().processBlock (block, midi);

        if (! std::isfinite (block.getMagnitude (0, hostBlock)))
            nonFiniteBlocks.fetch_add (1);

        blocks.fetch_add (1);
        nextBlockDue += std::chrono::microseconds (static_cast<int> (1.0e6 * hostBlock / hostRate));
        std::this_thread::sleep_until (nextBlockDue);
    }

    // The audio thread's.
    juce::AudioBuffer<float> block { 2, hostBlock };
    juce::MidiBuffer midi;
    juce::int64 position = 0;
    std::chrono::steady_clock::time_point nextBlockDue = std::chrono::steady_clock::now();
    std::atomic<int> blocks { 0 };
    std::atomic<int> nonFiniteBlocks { 0 };
    kelvo::test::RepeatingThread audio;
};

TEST_P (HostedEditor, OpensAtTheWindowSizeAndClosesTwentyTimesWhileAudioRuns)
{
    for (int opening = 0; opening < 20; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance().createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "opening " << opening;

        {
            kelvo::test::TestWindow window (*editor);
            const juce::Rectangle<int> fullSize (windowWidth, windowHeight);
            kelvo::test::runMessageLoopUntil ([&] { return editor->getLocalBounds() == fullSize; });
            EXPECT_EQ (editor->getLocalBounds(), fullSize) << "opening " << opening;

            // The plug-in's own window is on the display, painted from its left edge to its right.
            const auto leftOfTopBar = editor->localPointToGlobal (juce::Point<int> (4, 3));
            const auto rightOfTopBar = editor->localPointToGlobal (juce::Point<int> (windowWidth - 5, 3));
            kelvo::test::runMessageLoopUntil ([&] {
                return displayedColourAt (leftOfTopBar) == topBarColour && displayedColourAt (rightOfTopBar) == topBarColour;
            });
            EXPECT_EQ (displayedColourAt (leftOfTopBar), topBarColour) << "opening " << opening;
            EXPECT_EQ (displayedColourAt (rightOfTopBar), topBarColour) << "opening " << opening;
        }

        instance().editorBeingDeleted (editor.get());
        editor.reset();
        kelvo::test::runMessageLoopFor (20);
        EXPECT_EQ (instance().getActiveEditor(), nullptr);
    }

    audio.stop();
    EXPECT_GT (blocks.load(), 20);
    EXPECT_EQ (nonFiniteBlocks.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedEditor, ::testing::Values (Format::vst3, Format::lv2), kelvo::test::formatName);
} // namespace
