// The window open on the display while a host automates, from a thread of its own, the fifteen
// parameters the window listens to, and an audio thread runs processBlock. Neither thread may
// allocate, free or wait, nor take a lock beyond the two the framework's parameter notification
// takes with no window open; every change reaches the window on the message thread as one
// repaint of the whole window, and the controls follow.
//
// Under ThreadSanitizer it shows that the audio thread, the automating thread and the message
// thread painting the window share nothing unsynchronised.

#include "MessageLoop.h"
#include "PacedAudioThread.h"
#include "RealtimeCounters.h"
#include "RepeatingThread.h"
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using kelvo::test::RealtimeCounts;
using kelvo::test::runMessageLoopFor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Moves the window's listened parameters as a host does, each to the other end of its travel
    from where the previous call left it, so that every call changes the value. */
class HostAutomation
{
public:
    explicit HostAutomation (PluginProcessor& processorToDrive) : processor (processorToDrive)
    {
        for (const auto& id : PluginEditor::listenedParameterIds)
            parameters.push_back (processor.getState().getParameter (id));
    }

    /** Changes the parameter at `index` of the listened ids, counting what it costs this thread. */
    RealtimeCounts change (size_t index)
    {
        auto* parameter = parameters[index];
        const auto newValue = parameter->getValue() < 0.5f ? 0.75f : 0.25f;
        return kelvo::test::countRealtimeViolations ([&] { parameter->setValueNotifyingHost (newValue); });
    }

    /** Changes the parameter on a thread of its own, as a host's automation thread does. */
    RealtimeCounts changeOnAnotherThread (size_t index)
    {
        RealtimeCounts counts;
        std::thread host ([&] { counts = change (index); });
        host.join();
        return counts;
    }

    size_t size() const noexcept { return parameters.size(); }

private:
    PluginProcessor& processor;
    std::vector<juce::RangedAudioParameter*> parameters;
};

class WindowUnderAutomation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        measureFrameworkCost();

        editorHolder.reset (processor.createEditorIfNeeded());
        editor = dynamic_cast<PluginEditor*> (editorHolder.get());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<kelvo::test::TestWindow> (*editor);

        audio.start ([this] (juce::AudioBuffer<float>& block) {
            audioCounts += kelvo::test::countRealtimeViolations ([&] { processor.processBlock (block, midi); });
        });
    }

    void TearDown() override
    {
        audio.stop();
        window.reset();
        processor.editorBeingDeleted (editorHolder.get());
        editorHolder.reset();
        processor.releaseResources();
    }

    /** What one notified change costs the changing thread with no window open: the framework's
        parameter notification takes the parameter's listener lock and the parameter tree's. */
    void measureFrameworkCost()
    {
        for (size_t index = 0; index < automation.size(); ++index)
        {
            const auto counts = automation.changeOnAnotherThread (index);
            ASSERT_EQ (counts.allocations + counts.deallocations + counts.waits, 0u) << counts;

            if (index == 0)
                frameworkLocksPerChange = counts.locks;

            ASSERT_EQ (counts.locks, frameworkLocksPerChange) << PluginEditor::listenedParameterIds[(int) index];
        }
    }

    /** True when `changes` changes cost the changing thread what the framework alone costs. */
    bool isFrameworkCost (const RealtimeCounts& counts, std::size_t changes) const
    {
        return counts.allocations == 0 && counts.deallocations == 0 && counts.waits == 0
               && counts.locks == frameworkLocksPerChange * changes;
    }

    PluginProcessor processor;
    HostAutomation automation { processor };
    std::size_t frameworkLocksPerChange = 0;

    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    PluginEditor* editor = nullptr;
    std::unique_ptr<kelvo::test::TestWindow> window;

    // The audio thread's; read by the test once it has stopped.
    juce::MidiBuffer midi;
    RealtimeCounts audioCounts;
    kelvo::test::PacedAudioThread audio { sampleRate, blockSize };
};

TEST_F (WindowUnderAutomation, EveryChangeRepaintsTheWholeWindowOnceFromTheTimer)
{
    for (int round = 0; round < 2; ++round)
    {
        for (size_t index = 0; index < automation.size(); ++index)
        {
            const auto& id = PluginEditor::listenedParameterIds[(int) index];
            const auto before = editor->getWholeWindowRepaintCount();
            const auto counts = automation.changeOnAnotherThread (index);

            EXPECT_TRUE (isFrameworkCost (counts, 1)) << id << ": " << counts << " where the framework alone takes "
                                                      << frameworkLocksPerChange << " lock(s)";
            EXPECT_EQ (editor->getWholeWindowRepaintCount(), before) << id << " repainted from the automating thread";

            // The 16 ms timer's next tick repaints; the ticks after it must not repaint again.
            ASSERT_TRUE (kelvo::test::runMessageLoopPastTheNextTickOf (*editor));
            EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1) << id << ": the next tick did not repaint";
            ASSERT_TRUE (kelvo::test::runMessageLoopPastTheNextTickOf (*editor));
            EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1) << id << ": a later tick repainted again";
        }
    }

    audio.stop();
    EXPECT_TRUE (audioCounts.isClean()) << "the audio thread, over " << audio.getBlocks() << " blocks: " << audioCounts;
    EXPECT_EQ (audio.getNonFiniteBlocks(), 0);
}

TEST_F (WindowUnderAutomation, AStreamOfChangesCostsTheAutomatingThreadNothingBeyondTheFrameworksNotification)
{
    RealtimeCounts automationCounts;
    std::atomic<int> changes { 0 };
    kelvo::test::RepeatingThread host;
    host.start ([&] {
        automationCounts += automation.change (static_cast<size_t> (changes.load()) % automation.size());
        changes.fetch_add (1);
    });

    // The message thread meanwhile paints the window, runs its timers and hands the recorded
    // values to the controls. The time limit only guards against a hang.
    const auto start = juce::Time::getMillisecondCounter();
    const auto repaintsBefore = editor->getWholeWindowRepaintCount();

    while ((juce::Time::getMillisecondCounter() < start + 1000 || changes.load() < 3000 || audio.getBlocks() < 100)
           && juce::Time::getMillisecondCounter() < start + 60000)
        runMessageLoopFor (5);

    host.stop();
    audio.stop();

    const auto numChanges = static_cast<std::size_t> (changes.load());
    EXPECT_GE (numChanges, 3000u);
    EXPECT_TRUE (isFrameworkCost (automationCounts, numChanges))
        << "the automating thread, over " << numChanges << " changes: " << automationCounts << " where the framework alone takes "
        << frameworkLocksPerChange * numChanges << " lock(s)";

    EXPECT_GE (audio.getBlocks(), 100);
    EXPECT_TRUE (audioCounts.isClean()) << "the audio thread, over " << audio.getBlocks() << " blocks: " << audioCounts;
    EXPECT_EQ (audio.getNonFiniteBlocks(), 0);

    // Changes that came faster than the timer share its repaints.
    const auto repaints = editor->getWholeWindowRepaintCount() - repaintsBefore;
    EXPECT_GT (repaints, 0);
    EXPECT_LT (static_cast<std::size_t> (repaints), numChanges);

    // The window catches up with the last value of each parameter: its panel and the controls.
    auto& state = processor.getState();
    const auto valueOf = [&state] (const juce::String& id) { return state.getRawParameterValue (id)->load(); };
    const auto shows = [&] (juce::Slider& slider, const juce::String& id) {
        return std::abs (slider.getValue() - (double) valueOf (id)) < 1.0e-3;
    };
    kelvo::test::runMessageLoopUntil ([&] {
        return shows (*editor->mainPanel.outGainSlider, "outGain") && shows (*editor->sideGUI.makeUpKnob, "sideMakeUp");
    });
    ASSERT_TRUE (kelvo::test::runMessageLoopPastTheNextTickOf (*editor));
    EXPECT_EQ (editor->midSideModeButton->getToggleState(), valueOf ("midSideMode") > 0.5f);
    EXPECT_EQ (editor->midSideProcessButton->getToggleState(), valueOf ("midSideProcess") > 0.5f);
    EXPECT_FLOAT_EQ ((float) editor->mainPanel.outGainSlider->getValue(), valueOf ("outGain"));

    const std::pair<CompressorGUI*, const char*> sections[] = { { &editor->stereoGUI, "stereo" },
                                                                { &editor->midGUI, "mid" },
                                                                { &editor->sideGUI, "side" } };

    for (const auto& [panel, section] : sections)
    {
        const juce::String prefix (section);
        EXPECT_FLOAT_EQ ((float) panel->thresholdKnob->getValue(), valueOf (prefix + "Threshold")) << section;
        EXPECT_FLOAT_EQ ((float) panel->ratioKnob->getValue(), valueOf (prefix + "Ratio")) << section;
        EXPECT_FLOAT_EQ ((float) panel->makeUpKnob->getValue(), valueOf (prefix + "MakeUp")) << section;
        EXPECT_EQ (panel->autoGainButton->getToggleState(), valueOf (prefix + "AutoGain") > 0.5f) << section;
    }

    const auto midSide = valueOf ("midSideMode") > 0.5f;
    const auto* shown = ! midSide ? &editor->stereoGUI : valueOf ("midSideProcess") > 0.5f ? &editor->sideGUI : &editor->midGUI;
    EXPECT_EQ (&editor->getVisiblePanel(), shown);
    EXPECT_TRUE (shown->isVisible());
}
} // namespace
