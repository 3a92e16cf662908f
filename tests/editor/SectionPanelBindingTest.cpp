// Each control of the shown section panel, moved through the real window with its own gesture,
// moves its section's own parameter and nothing else of the plug-in's.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "ParameterIds.h"
#include "gui/TestWindow.h"

#include <map>
#include <ostream>
#include <string>
#include <tuple>

namespace kelvo::test
{
namespace
{
    // One section of the compressor, named by the prefix its parameter ids start with. SetUp
    // writes midSide and showSide to "midSideMode" and "midSideProcess" as 1 or 0, and
    // sectionPanel picks the panel from the same two flags.
    struct Section
    {
        const char* prefix;
        bool midSide;
        bool showSide;
    };

    // Three rows: "stereo" with both switches off, "mid" with mid/side on, and "side" with both
    // on. Combined with the 14 controls below, they make 42 test cases.
    const Section sections[] = {
        { "stereo", false, false },
        { "mid", true, false },
        { "side", true, true },
    };

    // How move() works a control. Each value has its own case in move()'s switch.
    enum class Gesture
    {
        dragKnob,
        click,
        typeValue,
        dragLine,
        dragDotSideways,
        dragDotUpwards
    };

    // `in` finds the control on the panel it is given. `parameter` is appended to the section's
    // prefix to make the target id: "mid" and "Ratio" give "midRatio". `typed` is read only by
    // Gesture::typeValue.
    struct Control
    {
        const char* name;
        juce::Component& (*in) (CompressorGUI&);
        Gesture gesture;
        const char* parameter; // the section's parameter it moves, without the section's prefix
        const char* typed = nullptr;
    };

    // One function per member pointer of CompressorGUI. It dereferences the member, so
    // childOf<&CompressorGUI::ratioKnob> returns *panel.ratioKnob.
    template <auto control>
    juce::Component& childOf (CompressorGUI& panel)
    {
        return *(panel.*control);
    }

    // The pad's first child, which is dragged by both pad gestures: sideways is expected to move
    // Threshold, upwards Ratio.
    juce::Component& dotOf (CompressorGUI& panel) { return *panel.xySlider->getChildComponent (0); }

    // Every parameter of the section starts in the middle of its range: knee 4.5, side-chain 200 Hz.
    const Control controls[] = {
        { "thresholdKnob", childOf<&CompressorGUI::thresholdKnob>, Gesture::dragKnob, "Threshold" },
        { "makeUpKnob", childOf<&CompressorGUI::makeUpKnob>, Gesture::dragKnob, "MakeUp" },
        { "autoGainButton", childOf<&CompressorGUI::autoGainButton>, Gesture::click, "AutoGain" },
        { "ratioKnob", childOf<&CompressorGUI::ratioKnob>, Gesture::dragKnob, "Ratio" },
        { "attackKnob", childOf<&CompressorGUI::attackKnob>, Gesture::dragKnob, "Attack" },
        { "releaseKnob", childOf<&CompressorGUI::releaseKnob>, Gesture::dragKnob, "Release" },
        { "wetKnob", childOf<&CompressorGUI::wetKnob>, Gesture::dragKnob, "Wet" },
        { "kneeText", childOf<&CompressorGUI::kneeSlider>, Gesture::typeValue, "Knee", "7.25" },
        { "sidechainText", childOf<&CompressorGUI::sidechainSlider>, Gesture::typeValue, "Sidechain", "150" },
        { "padSideways", dotOf, Gesture::dragDotSideways, "Threshold" },
        { "padUpwards", dotOf, Gesture::dragDotUpwards, "Ratio" },
        { "labelledThresholdLine", childOf<&CompressorGUI::thresholdSlider>, Gesture::dragLine, "Threshold" },
        { "leftMeterThresholdLine", childOf<&CompressorGUI::leftMeterThresholdSlider>, Gesture::dragLine, "Threshold" },
        { "rightMeterThresholdLine", childOf<&CompressorGUI::rightMeterThresholdSlider>, Gesture::dragLine, "Threshold" },
    };

    /** The parameters of a section, without the section's prefix. */
    const char* const sectionParameters[] = { "Threshold", "Ratio", "Knee", "Attack", "Release", "MakeUp", "Wet", "AutoGain", "Sidechain" };

    // These let gtest print a parameter by its prefix or name in failure messages, rather than as
    // raw bytes.
    std::ostream& operator<< (std::ostream& os, const Section& section) { return os << section.prefix; }
    std::ostream& operator<< (std::ostream& os, const Control& control) { return os << control.name; }

    using Binding = std::tuple<Section, Control>;

    // Test names join prefix and control name with an underscore, e.g. "side_kneeText". They stay
    // unique because each pair in the product is unique.
    std::string nameOf (const ::testing::TestParamInfo<Binding>& info)
    {
        return std::string (std::get<0> (info.param).prefix) + "_" + std::get<1> (info.param).name;
    }

    /** Every parameter's normalised value, by id. */
    std::map<std::string, float> valuesOfAllParameters (PluginProcessor& processor)
    {
        // The map is keyed by id so that the before and after snapshots can be compared id by id.
        // Values are normalised, 0 to 1.
        std::map<std::string, float> values;

        // The snapshot covers every id in parameterIds, not just the section's own, so a move of
        // any other parameter is caught.
        for (const auto* id : parameterIds)
            values[id] = parameterOf (processor, id).getValue();

        return values;
    }

    // OpenEditor supplies processor and editor. This fixture adds a TestWindow, which is built
    // only after the section's parameters are set.
    class SectionPanelBinding : public OpenEditor, public ::testing::WithParamInterface<Binding>
    {
    protected:
        void SetUp() override
        {
            // The base goes first, since processor and editor are used below.
            OpenEditor::SetUp();

            const auto& section = std::get<0> (GetParam());
            // The switches are set before the window exists, so the panel picked by sectionPanel
            // is the one laid out when the window opens.
            setParameterValue (processor, "midSideMode", section.midSide ? 1.0f : 0.0f);
            setParameterValue (processor, "midSideProcess", section.showSide ? 1.0f : 0.0f);

            // Mid-range, so that a move either way registers (the switch is then on).
            for (const auto* name : sectionParameters)
                parameterOf (processor, juce::String (section.prefix) + name).setValueNotifyingHost (0.5f);

            // The window wraps *editor and is given 60 to settle before any gesture is made.
            window = std::make_unique<TestWindow> (*editor);
            window->settle (60);
        }

        void TearDown() override
        {
            // The window was built on the editor, so it is released before the base's TearDown.
            window.reset();
            OpenEditor::TearDown();
        }

        CompressorGUI& sectionPanel()
        {
            const auto& section = std::get<0> (GetParam());
            // Stereo panel when mid/side is off. Otherwise the side panel when showSide is set,
            // else the mid panel.
            return ! section.midSide ? editor->stereoGUI : (section.showSide ? editor->sideGUI : editor->midGUI);
        }

        void dragBy (juce::Point<float> from, juce::Point<float> offset)
        {
            // Every drag gesture goes through here, from `from` to `from + offset`, with the same
            // 10 passed to drag each time.
            window->drag (from, from + offset, 10);
        }

        /** Where a threshold line is drawn: its value's row, across the middle. */
        juce::Point<float> lineOf (juce::Component& control)
        {
            // A reference dynamic_cast throws std::bad_cast if the control is no Slider. Only the
            // three threshold lines use Gesture::dragLine.
            auto& line = dynamic_cast<juce::Slider&> (control);
            // The press starts on the row of the slider's current value, where its line is drawn,
            // not at the component's centre.
            const auto row = (float) line.getPositionOfValue (line.getValue());
            // The point is converted from the slider's own coordinates to the window's.
            return window->toWindow (line, { (float) line.getWidth() * 0.5f, row });
        }

        void move (const Control& control)
        {
            auto& component = control.in (sectionPanel());
            const auto centre = window->centreOf (component);

            // Drags are 40 px right for knobs, 30 px up for lines, and 30 px right or 40 px up for
            // the dot.
            switch (control.gesture)
            {
                case Gesture::dragKnob: dragBy (centre, { 40.0f, 0.0f }); break;
                case Gesture::click: window->click (centre); break;
                case Gesture::dragLine: dragBy (lineOf (component), { 0.0f, -30.0f }); break;
                case Gesture::dragDotSideways: dragBy (centre, { 30.0f, 0.0f }); break;
                case Gesture::dragDotUpwards: dragBy (centre, { 0.0f, -40.0f }); break;
                // Click into the field, type the text, then commit it with Return. Knee 4.5
                // becomes 7.25 and side-chain 200 becomes 150, so both differ from their starting
                // values.
                case Gesture::typeValue:
                    window->click (centre);
                    window->type (control.typed);
                    window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
                    break;
            }

            // Settle after every gesture, so that the changes have landed before the test reads
            // the values.
            window->settle (60);
        }

        std::unique_ptr<TestWindow> window;
    };
} // namespace

TEST_P (SectionPanelBinding, MovesItsSectionsOwnParameterAndNoOther)
{
    const auto& [section, control] = GetParam();
    // The switches must have put this section's panel on show; otherwise the gestures would land
    // elsewhere.
    ASSERT_TRUE (sectionPanel().isShowing());

    // For example "side" + "Threshold" gives "sideThreshold".
    const auto target = std::string (section.prefix) + control.parameter;
    const auto before = valuesOfAllParameters (processor);

    move (control);

    const auto after = valuesOfAllParameters (processor);

    // Only the target may differ, and by any amount. Every other id must compare exactly equal,
    // normalised value for normalised value.
    for (const auto& [id, value] : before)
    {
        if (id == target)
            EXPECT_NE (after.at (id), value) << id << " did not move";
        else
            EXPECT_EQ (after.at (id), value) << id << " moved as well";
    }
}

// Combine forms every section × control pair, and nameOf names each one.
INSTANTIATE_TEST_SUITE_P (Editor, SectionPanelBinding,
                          ::testing::Combine (::testing::ValuesIn (sections), ::testing::ValuesIn (controls)),
                          nameOf);

} // namespace kelvo::test
