// A control built on a thread that the framework does not take for the message thread (a VST3
// host on Linux builds the plug-in's window so, on its own thread) takes its first value through
// the attachments' tick rather than at once. From that first tick on it shows its parameter's
// value, at either end of the parameter's range, whatever value the control starts out with.

#include "MessageLoop.h"
#include "ParameterHost.h"
#include "ParameterChange.h"
#include "ShownValue.h"

#include "controls/Buttons.h"
#include "controls/RotaryKnob.h"
#include "controls/TextSlider.h"
#include "controls/ThresholdSlider.h"
#include "controls/VerticalSlider.h"
#include "controls/XYSlider.h"
#include "engine/PluginParameter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace kelvo::test
{
namespace
{
    /** The curve selector as the window makes it: its items first, then its attachment. */
    struct CurveBox : juce::ComboBox
    {
        explicit CurveBox (juce::AudioProcessorValueTreeState& state)
        {
            addItemList (qo::compressorCurves, 1);
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "curve", *this);
        }

        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    };

    using State = juce::AudioProcessorValueTreeState;
    using Parameter = juce::RangedAudioParameter;

    /** One kind of control at its size in the window, and for each end of a range a parameter
        whose end that is not where a new control of the kind starts out, so that only the value
        handed over shows it: a new slider sits at 0 held inside its range, which is the top of
        the threshold (-40 to 0 dB) and the bottom of every other range; a new box has nothing
        chosen.

        A new switch starts out off, the bottom of its range whatever its parameter: it is
        turned on before the first tick, as a value shown earlier would have left it, so that
        only the bottom handed over turns it off. The pad's ray starts at its bottom too, and
        only its parameter moves it: its bottom would show anyway, and it has no bottom row. */
    struct ControlKind
    {
        const char* name;
        const char* bottomID; // null: no bottom row
        const char* topID;
        std::unique_ptr<juce::Component> (*build) (State&, const juce::String& parameterID);
        void (*expectShows) (juce::Component&, const Parameter&);
        void (*showTop) (juce::Component&) = nullptr; // for a kind that starts out at its bottom
    };

    void PrintTo (const ControlKind& kind, std::ostream* os) { *os << kind.name; }

    template <typename Control>
    void expectControlShows (juce::Component& control, const Parameter& parameter)
    {
        expectShowsValueOf (dynamic_cast<Control&> (control), parameter);
    }

    template <typename Control>
    std::unique_ptr<juce::Component> sized (std::unique_ptr<Control> control, int width, int height)
    {
        control->setSize (width, height);
        return control;
    }

    const ControlKind controlKinds[] = {
        { "RotaryKnob", "stereoThreshold", "stereoAttack",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<RotaryKnob> (s, id, RotaryKnob::Big), 67, 67); },
          expectControlShows<juce::Slider> },
        { "VerticalFader", "stereoThreshold", "stereoAttack",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<VerticalSlider> (s, VerticalSlider::Gain, id), 13, 247); },
          expectControlShows<juce::Slider> },
        { "TextSlider", "stereoThreshold", "stereoAttack",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<TextSlider> (s, id, -20), 140, 26); },
          expectControlShows<juce::Label> },
        { "ThresholdLine", "stereoThreshold", "stereoAttack",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<ThresholdSlider> (s, id, true), 345, 172); },
          expectControlShows<juce::Slider> },
        { "PadHorizontal", "stereoThreshold", "stereoAttack",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<XYSlider> (s, id, "stereoRatio"), 142, 144); },
          [] (juce::Component& pad, const Parameter& p) { expectShowsHorizontalValueOf (dynamic_cast<XYSlider&> (pad), p); } },
        { "PadVertical", nullptr, "stereoRatio",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<XYSlider> (s, "stereoThreshold", id), 142, 144); },
          [] (juce::Component& pad, const Parameter& p) { expectShowsVerticalValueOf (dynamic_cast<XYSlider&> (pad), p); } },
        { "ToggleButton", "stereoAutoGain", "stereoAutoGain",
          [] (State& s, const juce::String& id) { return sized (std::make_unique<ImageToggleButton> (s, id, ImageToggleButton::Small), 15, 17); },
          expectControlShows<juce::Button>,
          [] (juce::Component& toggle) { dynamic_cast<juce::Button&> (toggle).setToggleState (true, juce::dontSendNotification); } },
        { "ComboBox", "curve", "curve",
          [] (State& s, const juce::String&) { return sized (std::make_unique<CurveBox> (s), 35, 22); },
          expectControlShows<juce::ComboBox> },
    };

    enum class RangeEnd
    {
        bottom,
        top
    };

    void PrintTo (RangeEnd end, std::ostream* os) { *os << (end == RangeEnd::bottom ? "bottom" : "top"); }

    using Case = std::tuple<ControlKind, RangeEnd>;

    std::vector<Case> rangeEndsOfEveryKind()
    {
        std::vector<Case> cases;

        for (const auto& kind : controlKinds)
        {
            if (kind.bottomID != nullptr)
                cases.emplace_back (kind, RangeEnd::bottom);

            cases.emplace_back (kind, RangeEnd::top);
        }

        return cases;
    }

    std::string caseName (const ::testing::TestParamInfo<Case>& info)
    {
        return std::string (std::get<0> (info.param).name) + (std::get<1> (info.param) == RangeEnd::bottom ? "AtBottom" : "AtTop");
    }

    class ControlBuiltAwayFromTheMessageThread : public ::testing::TestWithParam<Case>
    {
    protected:
        const ControlKind& kind() const { return std::get<0> (GetParam()); }
        bool atBottom() const { return std::get<1> (GetParam()) == RangeEnd::bottom; }
        float endValue() const { return atBottom() ? 0.0f : 1.0f; }
        juce::String parameterID() const { return atBottom() ? kind().bottomID : kind().topID; }

        /** Runs the message loop until the attachments' timer has ticked since the call: it hands
            over a value the spare parameter records on another thread meanwhile, and a tick visits
            every attachment. */
        void runUntilTheAttachmentsTicked()
        {
            const auto handedBefore = spareHandedOver;
            auto& spare = parameterOf (host.processor, spareID);
            std::thread other ([&spare] { spare.setValueNotifyingHost (spare.getValue() < 0.5f ? 1.0f : 0.0f); });
            other.join();

            ASSERT_TRUE (runMessageLoopUntil ([&] { return spareHandedOver > handedBefore; }));
        }

        ParameterHost host;

        // A parameter no control here binds to: the oversampling choice under its older id.
        static constexpr const char* spareID = "OverSampling";
        int spareHandedOver = 0;
        juce::ParameterAttachment spareAttachment { parameterOf (host.processor, spareID), [this] (float) { ++spareHandedOver; } };
    };
} // namespace

TEST_P (ControlBuiltAwayFromTheMessageThread, ShowsItsParameterFromTheFirstTick)
{
    auto& parameter = parameterOf (host.processor, parameterID());
    parameter.setValueNotifyingHost (endValue());
    ASSERT_EQ (parameter.getValue(), endValue());

    std::unique_ptr<juce::Component> control;
    runAwayFromTheMessageThread ([&]
    {
        control = kind().build (host.state(), parameterID());

        if (atBottom() && kind().showTop != nullptr)
            kind().showTop (*control);
    });
    runUntilTheAttachmentsTicked();

    kind().expectShows (*control, parameter);
}

INSTANTIATE_TEST_SUITE_P (Controls,
                          ControlBuiltAwayFromTheMessageThread,
                          ::testing::ValuesIn (rangeEndsOfEveryKind()),
                          caseName);

} // namespace kelvo::test
