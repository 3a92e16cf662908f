// The window as a VST3 host on Linux builds it: on the host's own thread, holding the framework's
// lock, before the framework takes that thread for its message thread. Every control then takes
// its first value through the window's tick; parameters at the very bottom of their ranges
// included, every control shows its parameter's value after that first tick.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "controls/ShownValue.h"

#include <array>

namespace kelvo::test
{
namespace
{
    class WindowBuiltAwayFromTheMessageThread : public OpenEditor
    {
    protected:
        using Parameter = juce::RangedAudioParameter;

        // Replaces the fixture's own opening, which builds the window on the message thread.
        void SetUp() override
        {
            processor.prepareToPlay (48000.0, 512);

            // "Lin", every threshold at -40 dB and every attack at its minimum: the bottom of each
            // range, where the parameter's 0..1 value is exactly 0.
            setParameterValue (processor, "curve", 0.0f);

            for (const auto* section : sections)
            {
                setParameterValue (processor, juce::String (section) + "Threshold", -40.0f);
                setParameterValue (processor, juce::String (section) + "Attack", 0.1f);
            }

            runAwayFromTheMessageThread ([this] { editorHolder.reset (processor.createEditorIfNeeded()); });
            editor = dynamic_cast<PluginEditor*> (editorHolder.get());
            ASSERT_NE (editor, nullptr);

            // The window's first tick on the message thread.
            editor->timerCallback();
        }

        const Parameter& parameter (const juce::String& id) { return parameterOf (processor, id); }

        template <typename Control>
        void expectShows (const char* controlName, const Control& control, const juce::String& id)
        {
            SCOPED_TRACE (juce::String (controlName) + " on " + id);
            expectShowsValueOf (control, parameter (id));
        }

        void expectPanelShowsItsSection (CompressorGUI& panel, const juce::String& section)
        {
            SCOPED_TRACE (section + "GUI");
            expectShows ("thresholdKnob", *panel.thresholdKnob, section + "Threshold");
            expectShows ("makeUpKnob", *panel.makeUpKnob, section + "MakeUp");
            expectShows ("ratioKnob", *panel.ratioKnob, section + "Ratio");
            expectShows ("attackKnob", *panel.attackKnob, section + "Attack");
            expectShows ("releaseKnob", *panel.releaseKnob, section + "Release");
            expectShows ("wetKnob", *panel.wetKnob, section + "Wet");
            expectShows ("autoGainButton", *panel.autoGainButton, section + "AutoGain");
            expectShows ("kneeSlider", *panel.kneeSlider, section + "Knee");
            expectShows ("sidechainSlider", *panel.sidechainSlider, section + "Sidechain");
            expectShows ("thresholdSlider", *panel.thresholdSlider, section + "Threshold");
            expectShows ("leftMeterThresholdSlider", *panel.leftMeterThresholdSlider, section + "Threshold");
            expectShows ("rightMeterThresholdSlider", *panel.rightMeterThresholdSlider, section + "Threshold");

            {
                SCOPED_TRACE ("xySlider across, on " + section + "Threshold");
                expectShowsHorizontalValueOf (*panel.xySlider, parameter (section + "Threshold"));
            }
            {
                SCOPED_TRACE ("xySlider up, on " + section + "Ratio");
                expectShowsVerticalValueOf (*panel.xySlider, parameter (section + "Ratio"));
            }
        }

        static constexpr std::array<const char*, 3> sections { "stereo", "mid", "side" };
    };
} // namespace

TEST_F (WindowBuiltAwayFromTheMessageThread, EveryControlShowsItsParameterAfterTheFirstTick)
{
    expectPanelShowsItsSection (editor->stereoGUI, "stereo");
    expectPanelShowsItsSection (editor->midGUI, "mid");
    expectPanelShowsItsSection (editor->sideGUI, "side");

    expectShows ("curveBox", editor->curveBox, "curve");
    expectShows ("midSideModeButton", *editor->midSideModeButton, "midSideMode");
    expectShows ("midSideProcessButton", *editor->midSideProcessButton, "midSideProcess");
    expectShows ("inGainSlider", *editor->mainPanel.inGainSlider, "inGain");
    expectShows ("outGainSlider", *editor->mainPanel.outGainSlider, "outGain");
}

} // namespace kelvo::test
