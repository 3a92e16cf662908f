// A host's NaN on a float parameter leaves the window as it was: every control keeps showing the
// value the parameter kept.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "ParameterIds.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

namespace kelvo::test
{
namespace
{
/** What the window shows, control by control: each component's place (the pad's dot moves with
    the threshold), each slider's value (the text sliders' own fader only hangs in the window
    while it is edited, so their text counts too) and each label's text. */
struct ShownState
{
    std::vector<juce::Rectangle<int>> bounds;
    std::vector<double> sliderValues;
    std::vector<juce::String> labelTexts;

    bool operator== (const ShownState& other) const
    {
        return bounds == other.bounds && sliderValues == other.sliderValues && labelTexts == other.labelTexts;
    }
};

void collect (juce::Component& component, const juce::Slider& leftOut, ShownState& state)
{
    state.bounds.push_back (component.getBounds());

    if (auto* slider = dynamic_cast<juce::Slider*> (&component); slider != nullptr && slider != &leftOut)
        state.sliderValues.push_back (slider->getValue());

    if (auto* label = dynamic_cast<juce::Label*> (&component))
        state.labelTexts.push_back (label->getText());

    for (auto* child : component.getChildren())
        collect (*child, leftOut, state);
}

/** What the window shows, but for the value of one slider. */
ShownState shownStateOf (juce::Component& window, const juce::Slider& leftOut)
{
    ShownState state;
    collect (window, leftOut, state);
    return state;
}

class FloatParameterNaN : public OpenEditor,
                          public ::testing::WithParamInterface<const char*>
{
};

TEST_P (FloatParameterNaN, LeavesEveryControlOfTheWindowShowingTheValueKept)
{
    const juce::String id (GetParam());
    auto& parameter = parameterOf (processor, id);

    // Away from both ends, which a NaN clamped into the range would show.
    parameter.setValueNotifyingHost (0.37f);
    const auto kept = parameter.getValue();
    const auto keptInUnits = parameter.convertFrom0to1 (kept);

    // A control of another parameter, changed after the NaNs: once it shows its new value, the
    // window has taken every change made before it.
    const juce::String markerId = id == "inGain" ? "outGain" : "inGain";
    auto& marker = *(id == "inGain" ? editor->mainPanel.outGainSlider : editor->mainPanel.inGainSlider);
    const auto changeMarker = [&] (float normalised)
    {
        parameterOf (processor, markerId).setValueNotifyingHost (normalised);
        const auto shown = static_cast<double> (parameterOf (processor, markerId).convertFrom0to1 (normalised));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return marker.getValue() == shown; }));
    };

    changeMarker (0.25f);
    const auto before = shownStateOf (*editor, marker);

    // From the message thread and, as host automation, from another thread.
    const auto sendNaN = [&] { parameter.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN()); };
    sendNaN();
    std::thread host (sendNaN);
    host.join();

    changeMarker (0.5f);

    EXPECT_TRUE (shownStateOf (*editor, marker) == before) << id << ": a control moved";
    EXPECT_EQ (parameter.getValue(), kept) << id;
    EXPECT_EQ (processor.getState().getRawParameterValue (id)->load(), keptInUnits) << id;
}

INSTANTIATE_TEST_SUITE_P (Editor, FloatParameterNaN, ::testing::ValuesIn (floatParameterIds),
                          [] (const ::testing::TestParamInfo<const char*>& id) { return std::string (id.param); });
} // namespace
} // namespace kelvo::test
