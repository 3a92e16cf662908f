// The built VST3 bundle's window, moved with the display's own pointer and keyboard in a host
// whose component handler records what the plug-in tells it: every control of the window reaches
// the host only inside an edit of that parameter (beginEdit, performEdit, endEdit), which is all
// that Touch and Latch automation record and what hosts group their undo steps by. A drag still
// held when the window closes ends its edits too, and a preset loaded from the keyboard while a
// knob is held moves its parameter inside the knob's edit.
//
// The window's input comes from the display itself: the plug-in's window belongs to the bundle's
// own copy of the framework, which no event fed through this process's peers reaches. Where each
// control lies comes from the plug-in's own editor, made in this process on a processor holding
// the same values.

#include "GestureOrder.h"
#include "HostedWindow.h"
#include "ParameterChange.h"
#include "Vst3TestHost.h"
#include "gui/DisplayCapture.h"
#include "gui/ScreenPointer.h"
#include "gui/TestWindow.h"

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using kelvo::test::GestureStep;
using kelvo::test::ScreenPointer;
using kelvo::test::vst3::BundleModule;
using kelvo::test::vst3::Edit;
using kelvo::test::vst3::Instance;
using kelvo::test::vst3::OpenWindow;
using kelvo::test::vst3::SharedRunLoop;

constexpr int windowWidth = PluginEditor::windowWidth;
constexpr int windowHeight = PluginEditor::windowHeight;

/** The period of the window's timer, which refreshes its meters and hands its controls new values. */
constexpr int windowTickMilliseconds = 16;

/** A control of the window, found in an editor. */
using ControlOf = std::function<juce::Component& (PluginEditor&)>;

/** A control of the section panel on show. */
template <typename Control>
ControlOf panel (std::unique_ptr<Control> CompressorGUI::*control)
{
    return [control] (PluginEditor& editor) -> juce::Component& { return *(editor.getVisiblePanel().*control); };
}

template <typename Control>
ControlOf frame (std::unique_ptr<Control> KelvoEffectBaseGUI::MainPanel::*control)
{
    return [control] (PluginEditor& editor) -> juce::Component& { return *(editor.mainPanel.*control); };
}

template <typename Control>
ControlOf editorsOwn (std::unique_ptr<Control> PluginEditor::*control)
{
    return [control] (PluginEditor& editor) -> juce::Component& { return *(editor.*control); };
}

const ControlOf curveMenu = [] (PluginEditor& editor) -> juce::Component& { return editor.curveBox; };
const ControlOf presetList = [] (PluginEditor& editor) -> juce::Component& { return editor.topPanel.presetBox->comboBox; };
const ControlOf nextPresetButton = [] (PluginEditor& editor) -> juce::Component& { return editor.topPanel.presetBox->nextButton; };

/** The pad's dot: its one child. */
const ControlOf padDot = [] (PluginEditor& editor) -> juce::Component& {
    return *editor.getVisiblePanel().xySlider->getChildComponent (0);
};

/** The plug-in's window on the display, and the user's hands on it. */
class WindowInput
{
public:
    WindowInput (ScreenPointer& screenPointer, const OpenWindow& openWindow, PluginEditor& editorLayout,
                 PluginProcessor& values) :
        pointer (screenPointer), window (openWindow), layout (editorLayout), reference (values)
    {
    }

    /** Where the control's centre is on the display. */
    juce::Point<int> centreOf (const ControlOf& control) const
    {
        auto& component = control (layout);
        return window.onScreen (layout.getLocalArea (&component, component.getLocalBounds())).getCentre();
    }

    /** Drags the control from its centre 40 px up when the parameter stands in the lower half of
        its range, else down: towards the middle, where there is room to move. */
    void dragTowardsTheMiddle (const ControlOf& control, const juce::String& id)
    {
        const auto up = kelvo::test::parameterOf (reference, id).getValue() < 0.5f;
        drag (control, { 0, up ? -40 : 40 });
    }

    void drag (const ControlOf& control, juce::Point<int> by)
    {
        const auto from = centreOf (control);
        pointer.drag (from, from + by);
    }

    /** Presses on the control's centre and moves by `by` in five steps, without letting go. */
    void pressAndMove (const ControlOf& control, juce::Point<int> by)
    {
        const auto from = centreOf (control);
        pointer.moveTo (from);
        pointer.press();

        for (int step = 1; step <= 5; ++step)
            pointer.moveTo (from + by * step / 5);
    }

    void click (const ControlOf& control) { pointer.click (centreOf (control)); }
    void doubleClick (const ControlOf& control) { pointer.doubleClick (centreOf (control)); }
    void wheel (const ControlOf& control, int notches) { pointer.wheel (centreOf (control), notches); }

    void wheelWithCtrl (const ControlOf& control, int notches)
    {
        pointer.holdDown (ScreenPointer::Key::control);
        wheel (control, notches);
        pointer.letGo (ScreenPointer::Key::control);
    }

    /** Clicks the text, types `text` and presses Return. */
    void typeInto (const ControlOf& control, const juce::String& text)
    {
        click (control);
        pointer.type (text);
        pointer.tap (ScreenPointer::Key::returnKey);
    }

    /** Clicks the text with a quick tap, types `text` and presses Return. */
    void typeIntoAfterAQuickClick (const ControlOf& control, const juce::String& text)
    {
        pointer.quickClick (centreOf (control));
        pointer.type (text);
        pointer.tap (ScreenPointer::Key::returnKey);
    }

    /** Opens the menu and takes the item below the one in use, with the keyboard. */
    void pickNextItem (const ControlOf& control)
    {
        click (control);
        pointer.tap (ScreenPointer::Key::down);
        pointer.tap (ScreenPointer::Key::returnKey);
    }

    ScreenPointer& pointer;

private:
    const OpenWindow& window;
    PluginEditor& layout;
    PluginProcessor& reference;
};

/** A parameter's normalised value, set from the host before the window opens. */
struct HostSetting
{
    const char* id;
    float value;
};

/** One thing done to the window, and the parameters it changes. */
struct ControlInput
{
    std::string name;
    juce::StringArray changed;
    std::vector<HostSetting> before;
    std::function<void (WindowInput&)> input;
};

void PrintTo (const ControlInput& c, std::ostream* os) { *os << c.name; }

struct CaseName
{
    std::string operator() (const ::testing::TestParamInfo<ControlInput>& info) const { return info.param.name; }
};

/** What the host heard, as steps of our parameter ids. */
std::vector<GestureStep> stepsOf (const std::vector<Edit>& edits)
{
    std::vector<GestureStep> steps;

    for (const auto& edit : edits)
    {
        const auto kind = edit.kind == Edit::Kind::begin ? GestureStep::Kind::begin
                          : edit.kind == Edit::Kind::end ? GestureStep::Kind::end
                                                         : GestureStep::Kind::change;
        steps.push_back ({ kind, juce::String (edit.id) });
    }

    return steps;
}

/** True when the host has heard a value of each of the parameters. */
bool everyParameterHeard (const std::vector<Edit>& edits, const juce::StringArray& changed)
{
    return std::all_of (changed.begin(), changed.end(), [&] (const juce::String& id) {
        return std::any_of (edits.begin(), edits.end(), [&] (const Edit& edit) {
            return edit.kind == Edit::Kind::perform && edit.id == Instance::idOf (id);
        });
    });
}

/** The check every row makes: each parameter changed reached the host at least once, and every
    value the host heard lies inside an edit of its own parameter, every edit ended and none
    began inside another of the same parameter. */
::testing::AssertionResult everyChangeInsideAnEdit (const std::vector<Edit>& edits, const juce::StringArray& changed)
{
    juce::StringArray hostIds;

    for (const auto& id : changed)
        hostIds.add (juce::String (Instance::idOf (id)));

    return kelvo::test::changesLieInsideGestures (stepsOf (edits), hostIds);
}

/** One instance of the built VST3 with its window open at the top left of a window of the host's,
    after the row's values have been set from the host. */
class HostedWindowInput : public ::testing::TestWithParam<ControlInput>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (pointer.isAvailable()) << "the display has no test extension";
        ASSERT_TRUE (module.factory != nullptr);
        instance = std::make_unique<Instance> (*module.factory);
        ASSERT_TRUE (instance->isReady());

        for (const auto& setting : GetParam().before)
        {
            instance->setFromHost (setting.id, setting.value);
            kelvo::test::parameterOf (reference, setting.id).setValueNotifyingHost (setting.value);
        }

        layout.reset (dynamic_cast<PluginEditor*> (reference.createEditor()));
        ASSERT_NE (layout, nullptr);

        hostContent.setSize (windowWidth, windowHeight);
        hostWindow = std::make_unique<kelvo::test::TestWindow> (hostContent);
        window = std::make_unique<OpenWindow> (*instance, runLoop, hostWindow->getWindow(), juce::Rectangle<int> (windowWidth, windowHeight));
        input = std::make_unique<WindowInput> (pointer, *window, *layout, reference);

        // Each event reaches the plug-in's window through the host's run loop.
        pointer.setSettling ([this] (int milliseconds) { kelvo::test::vst3::runHostFor (runLoop, milliseconds); });

        ASSERT_TRUE (runHostUntil ([this] { return showsItsPaint(); }));
        instance->handler.takeEdits();
    }

    void TearDown() override
    {
        input.reset();
        window.reset();
        instance.reset();
    }

    bool runHostUntil (const std::function<bool()>& isDone)
    {
        return kelvo::test::vst3::runHostUntil (runLoop, isDone);
    }

    /** True when the display shows the plug-in's paint at both ends of the window's top bar. */
    bool showsItsPaint() const
    {
        const auto topBarAt = [this] (int x) {
            return kelvo::test::displayedColourAt (window->onScreen ({ x, 3, 1, 1 }).getPosition()) == kelvo::test::topBarColour;
        };

        return topBarAt (4) && topBarAt (windowWidth - 5);
    }

    /** Adds what the host has heard since the last call to `heard`. */
    void collectEdits()
    {
        const auto more = instance->handler.takeEdits();
        heard.insert (heard.end(), more.begin(), more.end());
    }

    /** Runs the host until it has heard a value of each changed parameter and every edit begun
        has ended, under a ceiling that only turns a hang into a failure; then past the window's
        next tick, so that a change coming after that is heard too. */
    void runHostUntilTheEditsEnd (const juce::StringArray& changed)
    {
        runHostUntil ([&] {
            collectEdits();
            return static_cast<bool> (everyChangeInsideAnEdit (heard, changed));
        });

        runHostPastTheWindowsNextTick();
        collectEdits();
    }

    /** Runs the host past the next tick of the plug-in window's timer, which hands its controls
        the values recorded since the last one: whatever a tick does late is done by then. The
        timer belongs to the bundle's own copy of the framework, out of this process's reach, so
        the host runs for two of its periods, the first of which the tick is due in. */
    void runHostPastTheWindowsNextTick()
    {
        kelvo::test::vst3::runHostFor (runLoop, 2 * windowTickMilliseconds);
    }

    std::vector<Edit> heard;
    ScreenPointer pointer;
    BundleModule module;
    SharedRunLoop runLoop;
    std::unique_ptr<Instance> instance;
    PluginProcessor reference;
    std::unique_ptr<PluginEditor> layout;
    juce::Component hostContent;
    std::unique_ptr<kelvo::test::TestWindow> hostWindow;
    std::unique_ptr<OpenWindow> window;
    std::unique_ptr<WindowInput> input;
};

using EveryControl = HostedWindowInput;

TEST_P (EveryControl, ReachesTheHostOnlyInsideAnEditOfItsParameter)
{
    GetParam().input (*input);
    runHostUntilTheEditsEnd (GetParam().changed);

    EXPECT_TRUE (everyChangeInsideAnEdit (heard, GetParam().changed));
}

/** Drags the control towards the middle of its parameter's range. */
ControlInput dragOf (std::string name, ControlOf control, const char* id)
{
    return { std::move (name), { id }, {}, [control, id] (WindowInput& w) { w.dragTowardsTheMiddle (control, id); } };
}

// The dot starts in the middle of the pad (threshold -20 dB), at a ratio of 1:1; the ratio
// rises only slowly as the pointer moves up.
const std::vector<HostSetting> dotInTheMiddle { { "stereoThreshold", 0.5f } };

const ControlInput everyControl[] = {
    dragOf ("ThresholdKnob", panel (&CompressorGUI::thresholdKnob), "stereoThreshold"),
    dragOf ("MakeUpKnob", panel (&CompressorGUI::makeUpKnob), "stereoMakeUp"),
    dragOf ("RatioKnob", panel (&CompressorGUI::ratioKnob), "stereoRatio"),
    dragOf ("AttackKnob", panel (&CompressorGUI::attackKnob), "stereoAttack"),
    dragOf ("ReleaseKnob", panel (&CompressorGUI::releaseKnob), "stereoRelease"),
    dragOf ("WetKnob", panel (&CompressorGUI::wetKnob), "stereoWet"),
    dragOf ("InputFader", frame (&KelvoEffectBaseGUI::MainPanel::inGainSlider), "inGain"),
    dragOf ("OutputFader", frame (&KelvoEffectBaseGUI::MainPanel::outGainSlider), "outGain"),
    { "AutoSwitch", { "stereoAutoGain" }, {}, [] (WindowInput& w) { w.click (panel (&CompressorGUI::autoGainButton)); } },
    { "ModeSwitch", { "midSideMode" }, {}, [] (WindowInput& w) { w.click (editorsOwn (&PluginEditor::midSideModeButton)); } },
    // The edit switch works in mid/side only.
    { "EditSwitch", { "midSideProcess" }, { { "midSideMode", 1.0f } },
      [] (WindowInput& w) { w.click (editorsOwn (&PluginEditor::midSideProcessButton)); } },
    { "CurveMenu", { "curve" }, { { "curve", 0.0f } }, [] (WindowInput& w) { w.pickNextItem (curveMenu); } },
    dragOf ("ThresholdLineOverTheAnalyser", panel (&CompressorGUI::thresholdSlider), "stereoThreshold"),
    dragOf ("ThresholdLineOnTheMetersLeftBar", panel (&CompressorGUI::leftMeterThresholdSlider), "stereoThreshold"),
    dragOf ("ThresholdLineOnTheMetersRightBar", panel (&CompressorGUI::rightMeterThresholdSlider), "stereoThreshold"),
    { "PadDraggedSideways", { "stereoThreshold" }, dotInTheMiddle, [] (WindowInput& w) { w.drag (padDot, { 30, 0 }); } },
    { "PadDraggedUp", { "stereoRatio" }, dotInTheMiddle, [] (WindowInput& w) { w.drag (padDot, { 0, -60 }); } },
    { "PadDraggedDiagonally", { "stereoThreshold", "stereoRatio" }, dotInTheMiddle,
      [] (WindowInput& w) { w.drag (padDot, { -30, -60 }); } },
    { "KneeTyped", { "stereoKnee" }, {}, [] (WindowInput& w) { w.typeInto (panel (&CompressorGUI::kneeSlider), "3"); } },
    // At a tap on the text the window manager moves the focus to the host's window, and the
    // field the tap opens takes it back to the plug-in's window, which hears of that only after
    // the press and the release (they reach it together). The field must keep the focus, and
    // the value typed reach the host.
    { "KneeTypedAfterTheAutoSwitchWithAQuickClick", { "stereoAutoGain", "stereoKnee" }, {},
      [] (WindowInput& w) {
          w.click (panel (&CompressorGUI::autoGainButton));
          w.typeIntoAfterAQuickClick (panel (&CompressorGUI::kneeSlider), "3");
      } },
    { "SidechainTyped", { "stereoSidechain" }, {},
      [] (WindowInput& w) { w.typeInto (panel (&CompressorGUI::sidechainSlider), "150"); } },
    { "Wheel", { "stereoRatio" }, {}, [] (WindowInput& w) { w.wheel (panel (&CompressorGUI::ratioKnob), 1); } },
    { "CtrlWheel", { "stereoRatio" }, {}, [] (WindowInput& w) { w.wheelWithCtrl (panel (&CompressorGUI::ratioKnob), 1); } },
    { "DoubleClickReset", { "stereoThreshold" }, { { "stereoThreshold", 0.5f } },
      [] (WindowInput& w) { w.doubleClick (panel (&CompressorGUI::thresholdKnob)); } },
    // From no preset, the first of the list: the factory preset "Bass", which moves every
    // section's settings away from the defaults.
    { "NextPresetButton", { "stereoThreshold", "stereoRatio", "midAttack", "sideKnee" }, {},
      [] (WindowInput& w) { w.click (nextPresetButton); } },
};

INSTANTIATE_TEST_SUITE_P (Vst3, EveryControl, ::testing::ValuesIn (everyControl), CaseName {});

using HeldWhenTheWindowCloses = HostedWindowInput;

// The host closes the window while the button is still down: no release reaches the plug-in,
// and each edit its drag began still ends.
TEST_P (HeldWhenTheWindowCloses, EveryEditBegunEnds)
{
    GetParam().input (*input);
    ASSERT_TRUE (runHostUntil ([this] {
        collectEdits();
        return everyParameterHeard (heard, GetParam().changed);
    })) << "the drag changed nothing";

    window->close();
    collectEdits();
    input->pointer.release();

    EXPECT_TRUE (everyChangeInsideAnEdit (heard, GetParam().changed));
}

// Both start in the middle, where a drag up and to the left moves either way.
INSTANTIATE_TEST_SUITE_P (Vst3, HeldWhenTheWindowCloses,
                          ::testing::Values (ControlInput { "Pad", { "stereoThreshold", "stereoRatio" }, dotInTheMiddle,
                                                            [] (WindowInput& w) { w.pressAndMove (padDot, { -30, -60 }); } },
                                             ControlInput { "ThresholdKnob", { "stereoThreshold" }, dotInTheMiddle,
                                                            [] (WindowInput& w) { w.pressAndMove (panel (&CompressorGUI::thresholdKnob), { -30, -60 }); } }),
                          CaseName {});

//==============================================================================
/** How many Tab presses take the keyboard focus from where a press on the ratio knob leaves it
    (a field of the panel) back to the preset list. Counted once, in a window of this process's
    own: the bundle's window is the same code and moves its focus the same way, where the test
    cannot see it. */
int tabsFromAPressOnTheRatioKnobToThePresetList()
{
    static const int tabs = [] {
        PluginProcessor processor;
        const std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
        kelvo::test::TestWindow window (*editor);
        auto& list = presetList (*editor);
        const auto knob = window.centreOf (panel (&CompressorGUI::ratioKnob) (*editor));

        window.press (knob);
        int presses = 0;

        for (; presses < 100 && ! list.hasKeyboardFocus (false); ++presses)
            window.pressKey (juce::KeyPress (juce::KeyPress::tabKey));

        window.release (knob);
        return list.hasKeyboardFocus (false) ? presses : -1;
    }();

    return tabs;
}

/** The preset list, picked from with the keyboard, has the focus; a press on the ratio knob takes
    it into the panel, and Tab brings it back while the knob is held. The down arrow then loads
    the next preset, which moves the ratio inside the knob's drag. */
class PresetLoadedWhileHeld : public HostedWindowInput
{
protected:
    void SetUp() override
    {
        // Before the host's window opens, which the window counted in would cover.
        ASSERT_GE (tabsFromAPressOnTheRatioKnobToThePresetList(), 0) << "Tab never reaches the preset list";
        HostedWindowInput::SetUp();
    }

    /** True when the host's value of the parameter is the one the factory preset gives it. */
    bool hostHolds (const juce::String& preset, const juce::String& id)
    {
        return std::abs (instance->hostValueOf (id) - factoryValue (preset, id)) < 1.0e-4;
    }

    /** The normalised value a factory preset gives a parameter. */
    double factoryValue (const juce::String& preset, const juce::String& id)
    {
        return kelvo::test::parameterOf (reference, id).convertTo0to1 (kelvo::test::factoryValue (preset, id));
    }
};

TEST_P (PresetLoadedWhileHeld, JoinsTheKnobsEditOfTheRatio)
{
    const auto* const ratio = "stereoRatio";

    // The sixth factory preset, a stereo one before another.
    input->click (presetList);

    for (int item = 0; item < 6; ++item)
        pointer.tap (ScreenPointer::Key::down);

    pointer.tap (ScreenPointer::Key::returnKey);
    ASSERT_TRUE (runHostUntil ([this] { return hostHolds ("Electric Guitar", "stereoThreshold"); }))
        << "the list did not load the preset";
    instance->handler.takeEdits();

    const auto knob = input->centreOf (panel (&CompressorGUI::ratioKnob));
    input->pressAndMove (panel (&CompressorGUI::ratioKnob), { 0, -20 });

    for (int press = 0; press < tabsFromAPressOnTheRatioKnobToThePresetList(); ++press)
        pointer.tap (ScreenPointer::Key::tab);

    pointer.tap (ScreenPointer::Key::down);
    ASSERT_TRUE (runHostUntil ([this] { return hostHolds ("Female Vocal", "stereoThreshold"); }))
        << "the down arrow loaded no preset";

    for (int step = 1; step <= 5; ++step)
        pointer.moveTo (knob + juce::Point<int> (0, -20 - 4 * step));

    pointer.release();
    runHostUntilTheEditsEnd ({ ratio });

    EXPECT_TRUE (everyChangeInsideAnEdit (heard, { ratio }));

    const auto hostId = Instance::idOf (ratio);
    const auto presetsRatio = factoryValue ("Female Vocal", ratio);

    EXPECT_EQ (std::count_if (heard.begin(), heard.end(),
                              [&] (const Edit& edit) { return edit.kind == Edit::Kind::begin && edit.id == hostId; }),
               1);
    EXPECT_TRUE (std::any_of (heard.begin(), heard.end(), [&] (const Edit& edit) {
        return edit.kind == Edit::Kind::perform && edit.id == hostId && std::abs (edit.value - presetsRatio) < 1.0e-4;
    })) << "the host never heard the preset's ratio";
}

INSTANTIATE_TEST_SUITE_P (Vst3, PresetLoadedWhileHeld,
                          // The test makes its own steps: the row only names it.
                          ::testing::Values (ControlInput { "RatioKnobAndArrowKeyOnTheList", { "stereoRatio" }, {}, {} }),
                          CaseName {});
} // namespace
