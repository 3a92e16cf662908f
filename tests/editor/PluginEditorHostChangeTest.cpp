// A host's change reaches the open window in two halves, on the host's thread: the controls'
// attachments record the value, which the window's tick hands to the controls, and the tree's
// listener tells the window, which takes that on its tick as well. The framework calls the two in
// an order of its own, and the change can come at any moment of the tick. Each case here forces a
// change into the moment where a window that trusts one half alone paints a value that the next
// tick then leaves on the display: between the tick's delivery of the recorded values and the
// rest of the tick, or with the tick falling between the two halves. One tick later the display
// must show every text, the panel and the picture as the window paints them from the controls
// and the mode parameters.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <atomic>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvo::test
{
namespace
{
    /** A text the window writes over its panels, in the box the window centres it in (fractions
        of the window) and as far as its 11 px glyphs reach out of that box. */
    struct WrittenText
    {
        const char* name;
        juce::Rectangle<float> box;
    };

    const WrittenText redThreshold { "Thresh", { 0.306f, 0.27f, 0.05f, 0.005f } };
    const WrittenText thresholdUnderKnob { "ThresholdUnderItsKnob", { 0.121f, 0.474f, 0.05f, 0.01f } };
    const WrittenText makeUpUnderKnob { "MakeUpUnderItsKnob", { 0.122f, 0.823f, 0.05f, 0.01f } };
    const WrittenText compressionRatio { "CompressionRatio", { 0.37f, 0.845f, 0.15f, 0.005f } };
    const WrittenText autoMakeUp { "AutoMakeUp", { 0.57f, 0.845f, 0.15f, 0.005f } };
    const WrittenText outputGain { "Out", { 0.73f, 0.23f, 0.05f, 0.005f } };
    const WrittenText modeName { "ModeName", { 0.54f, 0.23f, 0.1f, 0.005f } };

    /** One change a host makes and a text of the window that it changes. */
    struct HostChange
    {
        WrittenText text;
        const char* parameterID;
        float value;
        bool startInMidSide = false;
    };

    /** Where the change falls in the window's tick, and in which order the framework calls the
        change's two halves. */
    enum class Moment
    {
        // The tree's listener after the attachments, as JUCE 7.0.5 calls them.
        betweenDeliveryAndRestOfTickFrameworkOrder,
        betweenDeliveryAndRestOfTickReversedOrder,
        // The window told first, the tick, then the attachments record the value.
        tickBetweenTheHalvesReversedOrder
    };

    const char* nameOf (Moment moment)
    {
        switch (moment)
        {
            case Moment::betweenDeliveryAndRestOfTickFrameworkOrder: return "AfterDeliveryFrameworkOrder";
            case Moment::betweenDeliveryAndRestOfTickReversedOrder: return "AfterDeliveryReversedOrder";
            case Moment::tickBetweenTheHalvesReversedOrder: return "TickBetweenTheHalves";
        }

        return "";
    }

    using Case = std::tuple<HostChange, Moment>;

    const HostChange hostChanges[] = {
        { redThreshold, "stereoThreshold", -16.0f },
        { thresholdUnderKnob, "stereoThreshold", -16.0f },
        { makeUpUnderKnob, "stereoMakeUp", 4.0f },
        { compressionRatio, "stereoRatio", 8.0f },
        { autoMakeUp, "stereoAutoGain", 1.0f },
        { outputGain, "outGain", 2.0f },
        // Stereo to mid: the mid section's name and values.
        { modeName, "midSideMode", 1.0f },
        { redThreshold, "midSideMode", 1.0f },
        // Mid to side.
        { modeName, "midSideProcess", 1.0f, true },
        { compressionRatio, "midSideProcess", 1.0f, true },
    };

    /** Every change at every moment, but the output gain, which the window writes from the
        tree's value rather than a control: that value is set just before the window is told,
        so only a tick between the two halves can leave it behind. */
    std::vector<Case> allCases()
    {
        std::vector<Case> cases;

        for (const auto& change : hostChanges)
            for (auto moment : { Moment::betweenDeliveryAndRestOfTickFrameworkOrder,
                                 Moment::betweenDeliveryAndRestOfTickReversedOrder,
                                 Moment::tickBetweenTheHalvesReversedOrder })
                if (juce::String (change.parameterID) != "outGain" || moment == Moment::tickBetweenTheHalvesReversedOrder)
                    cases.emplace_back (change, moment);

        return cases;
    }

    std::ostream& operator<< (std::ostream& os, const HostChange& change)
    {
        return os << change.parameterID << " to " << change.value << ", seen in " << change.text.name;
    }

    std::ostream& operator<< (std::ostream& os, Moment moment) { return os << nameOf (moment); }

    std::string caseName (const ::testing::TestParamInfo<Case>& info)
    {
        const auto& [change, moment] = info.param;
        return std::string (change.parameterID) + "_" + change.text.name + "_" + nameOf (moment);
    }

    /** Runs `change` on a thread of its own, as a host's audio thread, and waits for it. */
    void onAnotherThread (const std::function<void()>& change)
    {
        std::thread host (change);
        host.join();
    }

    /** Takes the window off the tree's listeners for one parameter and tells it from a listener
        on the parameter itself, added after every attachment: the framework calls the newest
        listener first, so the window hears of a change before the attachments record it. It
        can hold the changing thread there, after the window has been told, until released. */
    class WindowToldFirst : private juce::AudioProcessorParameter::Listener
    {
    public:
        WindowToldFirst (PluginProcessor& processorToUse, PluginEditor& window, const juce::String& id)
            : processor (processorToUse), editor (window), parameterID (id), parameter (parameterOf (processorToUse, id))
        {
            processor.getState().removeParameterListener (parameterID, &editor);
            parameter.addListener (this);
        }

        ~WindowToldFirst() override
        {
            parameter.removeListener (this);
            processor.getState().addParameterListener (parameterID, &editor);
        }

        /** Makes the next change wait after telling the window, until release(). */
        void holdNextChange() { holding = true; }

        bool waitUntilHeld() { return told.wait (10000); }
        void release() { released.signal(); }

    private:
        void parameterValueChanged (int, float newValue) override
        {
            editor.parameterChanged (parameterID, parameter.convertFrom0to1 (newValue));

            if (holding.exchange (false))
            {
                told.signal();
                released.wait (10000);
            }
        }

        void parameterGestureChanged (int, bool) override {}

        PluginProcessor& processor;
        PluginEditor& editor;
        const juce::String parameterID;
        juce::RangedAudioParameter& parameter;
        std::atomic<bool> holding { false };
        juce::WaitableEvent told, released;
    };

    /** Calls `action` once, when the tick's delivery hands the combo box its recorded value. */
    class OnDelivery : private juce::ComboBox::Listener
    {
    public:
        OnDelivery (juce::ComboBox& boxToWatch, std::function<void()> actionToRun)
            : box (boxToWatch), action (std::move (actionToRun))
        {
            box.addListener (this);
        }

        ~OnDelivery() override { box.removeListener (this); }

        bool hasRun() const noexcept { return action == nullptr; }

    private:
        void comboBoxChanged (juce::ComboBox*) override
        {
            if (action != nullptr)
                std::exchange (action, nullptr)();
        }

        juce::ComboBox& box;
        std::function<void()> action;
    };

    /** Paints nothing, over one area of the window: tells when that area has been painted. */
    struct PaintWatch : juce::Component
    {
        PaintWatch()
        {
            setInterceptsMouseClicks (false, false);
            setOpaque (false);
        }

        void paint (juce::Graphics&) override { ++paints; }

        int paints = 0;
    };

    class HostChangeDuringTheTick : public OpenEditor, public ::testing::WithParamInterface<Case>
    {
    protected:
        void SetUp() override
        {
            // The three sections apart in every text the panel writes.
            const std::pair<const char*, float> startingValues[] = {
                { "stereoThreshold", -4.66f }, { "stereoRatio", 2.0f }, { "stereoMakeUp", 1.5f }, { "stereoAutoGain", 0.0f },
                { "midThreshold", -16.0f },    { "midRatio", 8.0f },    { "midMakeUp", 2.0f },    { "midAutoGain", 1.0f },
                { "sideThreshold", -30.0f },   { "sideRatio", 20.0f },  { "sideMakeUp", 3.0f },   { "sideAutoGain", 0.0f },
                { "outGain", 1.0f },           { "midSideMode", change().startInMidSide ? 1.0f : 0.0f }, { "midSideProcess", 0.0f },
            };

            for (const auto& [id, value] : startingValues)
                setParameterValue (processor, id, value);

            OpenEditor::SetUp();
            window = std::make_unique<TestWindow> (*editor);

            // The test ticks the window itself.
            editor->stopTimer();

            area = (change().text.box * juce::Point<float> ((float) editor->getWidth(), (float) editor->getHeight()))
                       .toNearestInt()
                       .expanded (4, 9);
            editor->addAndMakeVisible (paintWatch);
            paintWatch.setBounds (area);

            editor->timerCallback();
            ASSERT_TRUE (runMessageLoopUntil ([this] { return displaysAsPainted(); }));
            paintedBefore = paintedText();

            if (moment() != Moment::betweenDeliveryAndRestOfTickFrameworkOrder)
                windowToldFirst.emplace (processor, *editor, change().parameterID);
        }

        void TearDown() override
        {
            windowToldFirst.reset();

            if (editor != nullptr)
                editor->removeChildComponent (&paintWatch);

            window.reset();
            OpenEditor::TearDown();
        }

        const HostChange& change() const { return std::get<0> (GetParam()); }
        Moment moment() const { return std::get<1> (GetParam()); }

        void makeTheChange() { setParameterValue (processor, change().parameterID, change().value); }

        juce::Image paintedText() const { return paintToImage (*editor).getClippedImage (area); }

        bool displaysAsPainted() const
        {
            return samePixels (captureDisplay (area + editor->getScreenPosition()), paintedText());
        }

        /** Runs the tick in which the change comes; true once that tick's repaint of the text's
            area has been painted, so that the display shows what the window made of it. */
        bool tickWithTheChange()
        {
            const auto paintsBefore = paintWatch.paints;

            if (moment() == Moment::tickBetweenTheHalvesReversedOrder)
            {
                windowToldFirst->holdNextChange();
                std::thread host ([this] { makeTheChange(); });
                const auto held = windowToldFirst->waitUntilHeld();

                if (held)
                {
                    editor->timerCallback();
                    runMessageLoopUntil ([&] { return paintWatch.paints > paintsBefore; });
                }

                windowToldFirst->release();
                host.join();
                return held && paintWatch.paints > paintsBefore;
            }

            // A value recorded for "curve", whose combo box is bound last: the tick's delivery
            // hands it over after every control this change reaches, and the change made then
            // waits in the attachments for the next tick.
            const auto& curve = parameterOf (processor, "curve");
            const auto otherCurve = curve.convertFrom0to1 (curve.getValue() < 0.5f ? 1.0f : 0.0f);
            onAnotherThread ([this, otherCurve] { setParameterValue (processor, "curve", otherCurve); });

            OnDelivery changeThen (editor->curveBox, [this] { onAnotherThread ([this] { makeTheChange(); }); });
            editor->timerCallback();

            return changeThen.hasRun() && runMessageLoopUntil ([&] { return paintWatch.paints > paintsBefore; });
        }

        std::unique_ptr<TestWindow> window;
        PaintWatch paintWatch;
        std::optional<WindowToldFirst> windowToldFirst;
        juce::Rectangle<int> area;
        juce::Image paintedBefore;
    };
} // namespace

TEST_P (HostChangeDuringTheTick, TheNextTickShowsTheTextAsTheWindowPaintsItNow)
{
    ASSERT_TRUE (tickWithTheChange()) << "the change did not come in the tick, or its repaint was not painted";

    editor->timerCallback();

    EXPECT_TRUE (runMessageLoopUntil ([this] { return displaysAsPainted(); }))
        << change().text.name << " is left on the display as it was painted before the tick";
    EXPECT_FALSE (samePixels (paintedText(), paintedBefore)) << "the change does not show in " << change().text.name;

    // The window paints from the controls and the panel it shows: those follow the parameters.
    auto& state = processor.getState();
    const auto midSide = state.getRawParameterValue ("midSideMode")->load() > 0.5f;
    const auto side = state.getRawParameterValue ("midSideProcess")->load() > 0.5f;
    auto& expectedPanel = ! midSide ? editor->stereoGUI : side ? editor->sideGUI : editor->midGUI;
    const auto& expectedPicture = ! midSide ? editor->stereoImage : side ? editor->sideImage : editor->midImage;

    for (const auto* panel : { &editor->stereoGUI, &editor->midGUI, &editor->sideGUI })
        EXPECT_EQ (panel->isVisible(), panel == &expectedPanel);

    EXPECT_EQ (&editor->getVisiblePanel(), &expectedPanel);
    EXPECT_TRUE (editor->mainPanel.backgroundImage == expectedPicture);
}

INSTANTIATE_TEST_SUITE_P (Editor, HostChangeDuringTheTick, ::testing::ValuesIn (allCases()), caseName);

} // namespace kelvo::test
