// The built bundles' window as a host shows it: created through the framework's hosting (the
// VST3 view, the LV2 UI through the framework's LV2 UI hosting), embedded in a window of the
// host's on the display, and closed again, twenty times while an audio thread processes; and
// edited with the display's pointer, each edit reaching the host's own parameters.

#include "HostedBundles.h"
#include "HostedWindow.h"
#include "MessageLoop.h"
#include "PacedAudioThread.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/ScreenPointer.h"
#include "gui/TestWindow.h"

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using kelvo::test::Format;
using kelvo::test::hostBlock;
using kelvo::test::hostRate;

using kelvo::test::displayedColourAt;
using kelvo::test::topBarColour;
constexpr int windowWidth = PluginEditor::windowWidth;
constexpr int windowHeight = PluginEditor::windowHeight;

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

/** One edit made in the plug-in's window with the display's pointer, on the control of `id`. */
struct WindowEdit
{
    const char* what;
    const char* id;

    /** Where the control is in the plug-in's window, which the plug-in's own editor lays out. */
    juce::Point<int> (*controlCentre) (PluginEditor&);

    /** The pointer's travel from the control's centre: none for a click. */
    juce::Point<int> dragBy;
};

juce::Point<int> centreInWindow (PluginEditor& editor, juce::Component& control)
{
    return editor.getLocalArea (&control, control.getLocalBounds()).getCentre();
}

const WindowEdit windowEdits[] = {
    { "ratio knob dragged up", "stereoRatio", [] (PluginEditor& e) { return centreInWindow (e, *e.stereoGUI.ratioKnob); }, { 0, -60 } },
    { "attack knob dragged down", "stereoAttack", [] (PluginEditor& e) { return centreInWindow (e, *e.stereoGUI.attackKnob); }, { 0, 40 } },
    { "input fader dragged down", "inGain", [] (PluginEditor& e) { return centreInWindow (e, *e.mainPanel.inGainSlider); }, { 0, 50 } },
    { "mid/side switch clicked", "midSideMode", [] (PluginEditor& e) { return centreInWindow (e, *e.midSideModeButton); }, {} },
};

class HostedEditorEdits : public HostedEditor
{
protected:
    float pluginValue (const juce::String& id)
    {
        juce::MemoryBlock state;
        instance().getStateInformation (state);
        const auto child = kelvo::test::pluginStateInHostState (GetParam(), state).getChildWithProperty ("id", id);
        return static_cast<float> (child.getProperty ("value"));
    }

    float hostValue (const juce::String& id)
    {
        return kelvo::test::hostedValueInPluginUnits (GetParam(), id, parameter (id));
    }
};

TEST_P (HostedEditorEdits, TellTheHostTheValuesSetInTheWindow)
{
    kelvo::test::ScreenPointer pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "the display has no test extension";

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance().createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    {
        kelvo::test::TestWindow window (*editor);
        const auto topBar = editor->localPointToGlobal (juce::Point<int> (4, 3));
        ASSERT_TRUE (kelvo::test::runMessageLoopUntil ([&] { return displayedColourAt (topBar) == topBarColour; }));

        PluginProcessor reference;
        const std::unique_ptr<juce::AudioProcessorEditor> layout (reference.createEditor());
        auto& referenceEditor = dynamic_cast<PluginEditor&> (*layout);

        for (const auto& edit : windowEdits)
        {
            SCOPED_TRACE (edit.what);
            const auto before = pluginValue (edit.id);
            const auto from = editor->localPointToGlobal (edit.controlCentre (referenceEditor));

            if (edit.dragBy.isOrigin())
                pointer.click (from);
            else
                pointer.drag (from, from + edit.dragBy);

            ASSERT_TRUE (kelvo::test::runMessageLoopUntil ([&] { return pluginValue (edit.id) != before; }))
                << "the edit did not reach the plug-in";

            // The host hears of the value only through what the plug-in reports: an LV2 host
            // through the patch:Set messages on the plug-in's output port, in real units.
            const auto edited = pluginValue (edit.id);
            const auto tolerance = 1.0e-4f * std::max (1.0f, std::abs (edited));
            kelvo::test::runMessageLoopUntil ([&] { return std::abs (hostValue (edit.id) - edited) <= tolerance; });
            EXPECT_NEAR (hostValue (edit.id), edited, tolerance);
        }
    }

    instance().editorBeingDeleted (editor.get());
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedEditorEdits, ::testing::Values (Format::vst3, Format::lv2), kelvo::test::formatName);

INSTANTIATE_TEST_SUITE_P (Bundles, HostedEditor, ::testing::Values (Format::vst3, Format::lv2), kelvo::test::formatName);
} // namespace
