// A preset loaded from the preset bar with the keyboard while a control is still held, through
// the real window: the down arrow on the list, or Return on the next button, while the pointer
// holds a knob, the pad or a fader. The preset moves the held parameter inside the control's own
// gesture: the host hears one gesture of it, from the press to the release, with the preset's
// value and the rest of the drag inside.

#include "EditorFixture.h"
#include "GestureOrder.h"
#include "ParameterChange.h"
#include "gui/TestWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace kelvo::test
{
namespace
{
    /** The framework's list triggers nothing released within 250 ms of opening. */
    constexpr int listReadyMs = 300;

    /** What the host hears of the processor's parameters: gestures and values, in order. */
    class HostLog : private juce::AudioProcessorListener
    {
    public:
        explicit HostLog (PluginProcessor& processorToWatch) : processor (processorToWatch)
        {
            processor.addListener (this);
        }

        ~HostLog() override { processor.removeListener (this); }

        /** How many gestures of the parameter have begun. */
        int beginsOf (const juce::String& id) const
        {
            return static_cast<int> (std::count_if (steps.begin(), steps.end(), [&] (const GestureStep& step)
                                                    { return step.kind == GestureStep::Kind::begin && step.id == id; }));
        }

        /** Where the parameter was first heard taking `value` (in its own units), if it was. */
        std::optional<size_t> changeTo (const juce::String& id, float value) const
        {
            for (size_t i = 0; i < steps.size(); ++i)
                if (isChangeOf (i, id) && std::abs (values[i] - value) <= 1.0e-3f * std::max (1.0f, std::abs (value)))
                    return i;

            return std::nullopt;
        }

        /** True when the parameter changes after step `index`. */
        bool changesAfter (size_t index, const juce::String& id) const
        {
            for (auto i = index + 1; i < steps.size(); ++i)
                if (isChangeOf (i, id))
                    return true;

            return false;
        }

        std::vector<GestureStep> steps;
        std::vector<float> values; // beside each step: the value in the parameter's units, for changes

    private:
        bool isChangeOf (size_t index, const juce::String& id) const
        {
            return steps[index].kind == GestureStep::Kind::change && steps[index].id == id;
        }

        juce::RangedAudioParameter& parameterAt (int index) const
        {
            return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        }

        void add (GestureStep::Kind kind, int index, float value = 0.0f)
        {
            auto& parameter = parameterAt (index);
            steps.push_back ({ kind, parameter.getParameterID() });
            values.push_back (parameter.convertFrom0to1 (value));
        }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            add (GestureStep::Kind::change, index, value);
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            add (GestureStep::Kind::begin, index);
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            add (GestureStep::Kind::end, index);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        PluginProcessor& processor;
    };

    /** A control held while the preset loads, and the parameters its drag moves. */
    struct HeldControl
    {
        const char* name;
        juce::Component& (*in) (PluginEditor&);
        juce::Point<float> dragBy;
        juce::StringArray moved;
    };

    juce::Component& ratioKnob (PluginEditor& editor) { return *editor.getVisiblePanel().ratioKnob; }
    juce::Component& padDot (PluginEditor& editor) { return *editor.getVisiblePanel().xySlider->getChildComponent (0); }
    juce::Component& inputFader (PluginEditor& editor) { return *editor.mainPanel.inGainSlider; }

    const HeldControl heldControls[] = {
        { "RatioKnob", ratioKnob, { 0.0f, -40.0f }, { "stereoRatio" } },
        { "Pad", padDot, { -30.0f, -40.0f }, { "stereoThreshold", "stereoRatio" } },
        { "InputFader", inputFader, { 0.0f, -40.0f }, { "inGain" } },
    };

    /** A part of the preset bar that loads a preset from the keyboard, and its key. */
    struct KeyLoad
    {
        const char* name;
        juce::Component& (*in) (PresetBox&);
        int keyCode;
    };

    juce::Component& presetList (PresetBox& bar) { return bar.comboBox; }
    juce::Component& nextButton (PresetBox& bar) { return bar.nextButton; }

    const KeyLoad keyLoads[] = {
        { "ArrowKeyOnTheList", presetList, juce::KeyPress::downKey },
        { "ReturnOnTheNextButton", nextButton, juce::KeyPress::returnKey },
    };

    // Both load the preset after the one picked, and both are stereo presets: the held control
    // stays on show.
    const juce::String pickedPreset { "Electric Guitar" };
    const juce::String nextPreset { "Female Vocal" };

    std::ostream& operator<< (std::ostream& os, const HeldControl& control) { return os << control.name; }
    std::ostream& operator<< (std::ostream& os, const KeyLoad& load) { return os << load.name; }

    using Row = std::tuple<HeldControl, KeyLoad>;

    std::string nameOf (const ::testing::TestParamInfo<Row>& info)
    {
        return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
    }

    class PresetLoadedWhileHeld : public EditorInWindow, public ::testing::WithParamInterface<Row>
    {
    protected:
        PresetBox& bar() { return *editor->topPanel.presetBox; }

        static juce::Component* openList()
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* component = desktop.getComponent (i); component->getName() == "menu" && component->isVisible())
                    return component;

            return nullptr;
        }

        /** Opens the list with a click and clicks the row of that preset. */
        void pickFromTheList (const juce::String& preset)
        {
            window->click (window->centreOf (bar().comboBox));
            ASSERT_TRUE (runMessageLoopUntil ([] { return openList() != nullptr; })) << "the list did not open";
            window->settle (listReadyMs);

            for (auto* row : openList()->getChildren())
            {
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == preset)
                {
                    window->clickIn (*row, row->getLocalBounds().toFloat().getCentre());
                    window->settle (60);
                    ASSERT_EQ (openList(), nullptr) << "the list stayed open";
                    return;
                }
            }

            FAIL() << "the list has no row " << preset;
        }

        /** Moves the keyboard focus with Tab, as far round the window as it takes, to `target`. */
        void tabTo (juce::Component& target)
        {
            for (int presses = 0; presses < 100 && ! target.hasKeyboardFocus (false); ++presses)
                window->pressKey (juce::KeyPress (juce::KeyPress::tabKey));

            ASSERT_TRUE (target.hasKeyboardFocus (false)) << "Tab never reaches the preset bar";
        }
    };
} // namespace

TEST_P (PresetLoadedWhileHeld, JoinsTheHeldControlsGestureOfEachParameterItMoves)
{
    const auto& [control, load] = GetParam();
    auto& presets = *processor.presetManager;

    ASSERT_NO_FATAL_FAILURE (pickFromTheList (pickedPreset));
    HostLog host (processor);

    // The press, half the drag, the preset loaded from the keyboard, the rest of the drag, the
    // release. The press takes the keyboard focus into the window's panels (their first field),
    // so Tab takes it back to the preset bar while the control is held.
    const auto from = window->centreOf (control.in (*editor));
    window->press (from);

    for (int step = 1; step <= 10; ++step)
    {
        window->dragTo (from + control.dragBy * (static_cast<float> (step) / 10.0f));

        if (step == 5)
        {
            ASSERT_NO_FATAL_FAILURE (tabTo (load.in (bar())));
            window->pressKey (juce::KeyPress (load.keyCode));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return presets.getCurrentPresetName() == nextPreset; }))
                << "the key loaded no preset";
        }
    }

    window->release (from + control.dragBy);
    window->settle (60);

    EXPECT_TRUE (changesLieInsideGestures (host.steps, control.moved));

    for (const auto& id : control.moved)
    {
        EXPECT_EQ (host.beginsOf (id), 1) << id;

        const auto presetsChange = host.changeTo (id, factoryValue (nextPreset, id));
        ASSERT_TRUE (presetsChange.has_value()) << id << " never took the preset's value";
        EXPECT_TRUE (host.changesAfter (*presetsChange, id)) << "the drag moved " << id << " no more after the preset";
    }
}

INSTANTIATE_TEST_SUITE_P (Editor, PresetLoadedWhileHeld,
                          ::testing::Combine (::testing::ValuesIn (heldControls), ::testing::ValuesIn (keyLoads)),
                          nameOf);

} // namespace kelvo::test
