// The two mode switches choose the panel, the picture and whether the mid-or-side switch can be
// used, whichever way the mode parameters change.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "gui/TestWindow.h"

#include <limits>
#include <thread>

namespace kelvo::test
{
namespace
{
    // One of the plugin's modes as the two switches hold it; showSide is kept even in stereo mode,
    // where it only shows as the state of the disabled process button.
    struct Mode
    {
        bool midSide;
        bool showSide;
    };

    // The four ways the mode parameters reach the window; each is tested, because each arrives on
    // a different path (the message thread, another thread, the preset manager or the saved
    // state).
    enum class Route
    {
        switchClick,
        automationOnAnotherThread,
        presetLoad,
        stateRestore
    };

    struct ModeChange
    {
        Route route;
        Mode from, to;
    };

    // Gives failure output and the printed case a readable route.
    const char* nameOf (Route route)
    {
        switch (route)
        {
            case Route::switchClick: return "a click on the switches";
            case Route::automationOnAnotherThread: return "host automation from an audio thread";
            case Route::presetLoad: return "a preset load";
            case Route::stateRestore: return "a state restore";
        }

        // Reached only for a value outside the four enumerators.
        return "";
    }

    // Lets gtest name each case; a stereo mode with the side switch on is printed apart from plain
    // stereo, because the process button must still show it.
    std::ostream& operator<< (std::ostream& os, Mode mode)
    {
        return os << (mode.midSide ? (mode.showSide ? "side" : "mid") : (mode.showSide ? "stereo (side chosen)" : "stereo"));
    }

    std::ostream& operator<< (std::ostream& os, const ModeChange& change)
    {
        return os << change.from << " to " << change.to << " by " << nameOf (change.route);
    }

    class ModeSwitch : public OpenEditor, public ::testing::WithParamInterface<ModeChange>
    {
    protected:
        // Writes both parameters on the given processor, so the same code sets up the fixture's
        // processor and the separate one whose state is restored.
        static void setModeOf (PluginProcessor& target, Mode mode)
        {
            setParameterValue (target, "midSideMode", mode.midSide ? 1.0f : 0.0f);
            setParameterValue (target, "midSideProcess", mode.showSide ? 1.0f : 0.0f);
        }

        void setMode (Mode mode) { setModeOf (processor, mode); }

        // The process button is enabled only in mid/side mode. When entering mid/side, the mode
        // button is clicked first so the process click lands on an enabled button; when leaving,
        // it is clicked last. For example, mid to stereo with side chosen clicks the process
        // button, then the mode button.
        void changeByClicks (Mode from, Mode to)
        {
            TestWindow window (*editor);

            if (from.midSide != to.midSide && ! from.midSide)
                window.click (window.centreOf (*editor->midSideModeButton));

            if (from.showSide != to.showSide)
                window.click (window.centreOf (*editor->midSideProcessButton));

            if (from.midSide != to.midSide && from.midSide)
                window.click (window.centreOf (*editor->midSideModeButton));

            window.settle (40);
        }

        // join() returns only after the change is fully made, so the window can have seen it only
        // through its timer, not in between.
        void changeOnAnotherThread (Mode to)
        {
            std::thread audioThread ([this, to] { setMode (to); });
            audioThread.join();
        }

        // Each target mode maps to one factory preset; the from mode plays no part, since the
        // preset sets the mode outright.
        void changeByPresetLoad (Mode to)
        {
            // Factory presets with each mode: Bass is stereo-linked, Classic Orchestra shows the
            // mid section, Jazz the side section.
            const auto* name = ! to.midSide ? "Bass" : (to.showSide ? "Jazz" : "Classic Orchestra");
            processor.presetManager->loadPreset ({ name, true });
        }

        // The state comes from a fresh processor with only the mode set, so the restore also
        // brings every other parameter back to its default.
        void changeByStateRestore (Mode to)
        {
            PluginProcessor other;
            setModeOf (other, to);

            juce::MemoryBlock state;
            other.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
    };

    // Each route has three changes: one into mid/side mode, one between mid and side, and one back
    // to stereo, with starts and ends varied across routes.
    const ModeChange modeChanges[] = {
        { Route::switchClick, { false, false }, { true, false } },
        { Route::switchClick, { true, false }, { true, true } },
        { Route::switchClick, { true, true }, { false, true } },
        { Route::automationOnAnotherThread, { false, false }, { true, true } },
        { Route::automationOnAnotherThread, { true, true }, { true, false } },
        { Route::automationOnAnotherThread, { true, false }, { false, false } },
        { Route::presetLoad, { false, false }, { true, false } },
        { Route::presetLoad, { true, false }, { true, true } },
        { Route::presetLoad, { true, true }, { false, false } },
        { Route::stateRestore, { false, false }, { true, true } },
        { Route::stateRestore, { true, true }, { true, false } },
        { Route::stateRestore, { true, false }, { false, true } },
    };
} // namespace

// The start mode is set and its messages are run first, so the window already shows the from mode
// before the change under test.
TEST_P (ModeSwitch, ShowsThePanelAndPictureOfTheNewMode)
{
    const auto& change = GetParam();
    setMode (change.from);
    runPendingMessages();

    switch (change.route)
    {
        case Route::switchClick: changeByClicks (change.from, change.to); break;
        case Route::automationOnAnotherThread: changeOnAnotherThread (change.to); break;
        case Route::presetLoad: changeByPresetLoad (change.to); break;
        case Route::stateRestore: changeByStateRestore (change.to); break;
    }

    // Every route has been taken by the end of the window's next tick: the host's automation
    // is picked up there, the other routes before it.
    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));

    // Checks that the route really changed the parameter, so a failure below is the window's and
    // not the route's.
    ASSERT_EQ (processor.getState().getRawParameterValue ("midSideMode")->load(), change.to.midSide ? 1.0f : 0.0f);

    // The panel and picture follow the mode: stereo ignores showSide, and mid/side picks side or
    // mid by it.
    const auto& expectedPanel = ! change.to.midSide ? editor->stereoGUI : (change.to.showSide ? editor->sideGUI : editor->midGUI);
    const auto& expectedPicture = ! change.to.midSide ? editor->stereoImage : (change.to.showSide ? editor->sideImage : editor->midImage);

    // Exactly the expected panel is visible; the other two are hidden.
    for (const auto* panel : { &editor->stereoGUI, &editor->midGUI, &editor->sideGUI })
        EXPECT_EQ (panel->isVisible(), panel == &expectedPanel);

    EXPECT_TRUE (editor->mainPanel.backgroundImage == expectedPicture);
    // The toggle state follows showSide even in stereo, where the button is disabled.
    EXPECT_EQ (editor->midSideProcessButton->isEnabled(), change.to.midSide);
    EXPECT_EQ (editor->midSideProcessButton->getToggleState(), change.to.showSide);
    EXPECT_EQ (&editor->getVisiblePanel(), &expectedPanel);
}

INSTANTIATE_TEST_SUITE_P (Editor, ModeSwitch, ::testing::ValuesIn (modeChanges));

// Mid mode puts the mid panel in place, so its z-order against the analyser and the meters can be
// read.
TEST_F (OpenEditor, KeepsTheAnalyserBehindTheShownPanelAndTheMetersInFront)
{
    setParameterValue (processor, "midSideMode", 1.0f);
    runPendingMessages();

    auto& main = editor->mainPanel;
    EXPECT_EQ (main.getIndexOfChildComponent (main.analyser.get()), 0);
    EXPECT_EQ (main.getIndexOfChildComponent (&editor->midGUI), 1);

    for (const juce::Component* front : std::initializer_list<const juce::Component*> { main.inputMeter.get(), main.outputMeter.get(), main.inGainSlider.get(), main.outGainSlider.get() })
        EXPECT_GT (main.getIndexOfChildComponent (front), main.getIndexOfChildComponent (&editor->midGUI));
}

// The open window is destroyed first, so the new one is built on mid mode already set rather than
// changed into it.
TEST_F (OpenEditor, OpensOnThePanelOfTheCurrentMode)
{
    editorHolder.reset();
    setParameterValue (processor, "midSideMode", 1.0f);
    setParameterValue (processor, "midSideProcess", 0.0f);

    editorHolder.reset (processor.createEditorIfNeeded());
    editor = dynamic_cast<PluginEditor*> (editorHolder.get());
    ASSERT_NE (editor, nullptr);

    // Until the first update no panel shows, and the picture is the neutral one.
    EXPECT_FALSE (editor->stereoGUI.isVisible() || editor->midGUI.isVisible() || editor->sideGUI.isVisible());
    // Before any message runs, the freshly built window has not chosen a panel.
    EXPECT_FALSE (editor->mainPanel.backgroundImage == editor->midImage);

    // The first update, queued at construction, brings in the mid panel, its picture and the
    // enabled process button.
    runPendingMessages();
    EXPECT_TRUE (editor->midGUI.isVisible());
    EXPECT_TRUE (editor->mainPanel.backgroundImage == editor->midImage);
    EXPECT_TRUE (editor->midSideProcessButton->isEnabled());
}

// All three values are set to their upper end, so a NaN read as the lower end would visibly change
// every one of them.
TEST_F (OpenEditor, AHostsNaNOnAChoiceOrASwitchLeavesTheWindowAsItWas)
{
    // Side panel, "Log" curve: a NaN read as the first item or as off would show the stereo
    // panel, "Lin" and the switches off.
    setParameterValue (processor, "midSideMode", 1.0f);
    setParameterValue (processor, "midSideProcess", 1.0f);
    setParameterValue (processor, "curve", 1.0f);
    runPendingMessages();
    ASSERT_TRUE (editor->sideGUI.isVisible());
    ASSERT_EQ (editor->curveBox.getText(), juce::String ("Log"));

    // The same NaNs are sent first from the message thread, then from another thread, so both the
    // direct path and the timer path are covered.
    const auto sendNaNs = [this]
    {
        for (const auto* id : { "midSideMode", "midSideProcess", "curve" })
            parameterOf (processor, id).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    };

    sendNaNs();
    std::thread host (sendNaNs);
    host.join();
    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));

    EXPECT_TRUE (editor->sideGUI.isVisible());
    EXPECT_FALSE (editor->stereoGUI.isVisible() || editor->midGUI.isVisible());
    EXPECT_TRUE (editor->midSideModeButton->getToggleState());
    EXPECT_TRUE (editor->midSideProcessButton->getToggleState());
    EXPECT_EQ (editor->curveBox.getText(), juce::String ("Log"));

    // The stored parameter values, not only the controls, keep 1.
    for (const auto* id : { "midSideMode", "midSideProcess", "curve" })
        EXPECT_EQ (processor.getState().getRawParameterValue (id)->load(), 1.0f) << id;
}

} // namespace kelvo::test
