// The built bundles' window as a host shows it: created through the framework's hosting (the
// VST3 view, the LV2 UI through the framework's LV2 UI hosting), embedded in a window of the
// host's on the display, and closed again, twenty times while an audio thread processes.

#include "HostedBundles.h"
#include "MessageLoop.h"
#include "PacedAudioThread.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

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
        audio.start ([this] (juce::AudioBuffer<float>& block) { instance().processBlock (block, midi); });
    }

    void TearDown() override
    {
        audio.stop();
        HostedPluginTest::TearDown();
    }

    juce::MidiBuffer midi; // the audio thread's
    kelvo::test::PacedAudioThread audio { hostRate, hostBlock };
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
    EXPECT_GT (audio.getBlocks(), 20);
    EXPECT_EQ (audio.getNonFiniteBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedEditor, ::testing::Values (Format::vst3, Format::lv2), kelvo::test::formatName);
} // namespace
