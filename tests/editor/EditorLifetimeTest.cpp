// The window opened on the display and closed again, twenty times, while an audio thread
// processes and automates the parameters the window shows, as a host's audio thread does. In the
// AddressSanitizer build this is where a use after free, a leak (LeakSanitizer at exit) or an
// object the framework's leak detector still counts at exit shows up: that build compiles the
// detector in, and this binary makes its report fail.

#include "MessageLoop.h"
#include "PacedAudioThread.h"
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#if JUCE_CHECK_MEMORY_LEAKS && defined(__SANITIZE_ADDRESS__)
// From the sanitizers' common interface (GCC ships the runtime but not its headers).
extern "C" void __sanitizer_print_stack_trace();
#endif

namespace kelvo::test
{
namespace
{
#if JUCE_CHECK_MEMORY_LEAKS
    /** Passes the framework's log on, and fails the process when the framework's leak detector
        reports, which it does while the program exits, after the test has passed. A release
        build's detector names no class; the stack printed with the report does. */
    class LeakReportFails : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            std::fprintf (stderr, "%s\n", message.toRawUTF8());

            if (! message.contains ("juce_LeakedObjectDetector.h"))
                return;

            std::fprintf (stderr, "The framework's leak detector found objects alive at exit; the stack shows their class.\n");
    #if defined(__SANITIZE_ADDRESS__)
            __sanitizer_print_stack_trace();
    #endif
            std::_Exit (EXIT_FAILURE);
        }
    };

    // Never deleted: the detector reports while static objects are destroyed.
    [[maybe_unused]] const bool leakReportsFail = [] {
        juce::Logger::setCurrentLogger (new LeakReportFails());
        return true;
    }();
#endif

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    class EditorLifetime : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);

            for (const auto& id : PluginEditor::listenedParameterIds)
                automated.push_back (processor.getState().getParameter (id));

            audio.start ([this] (juce::AudioBuffer<float>& block) { automateAndProcess (block); });
        }

        void TearDown() override
        {
            audio.stop();
            processor.releaseResources();
        }

        /** The audio thread's work: a parameter change delivered with the block, then the block. */
        void automateAndProcess (juce::AudioBuffer<float>& block)
        {
            auto* parameter = automated[static_cast<size_t> (audio.getBlocks()) % automated.size()];
            parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.8f : 0.2f);
            processor.processBlock (block, midi);
        }

        PluginProcessor processor;
        std::vector<juce::RangedAudioParameter*> automated;
        juce::MidiBuffer midi; // the audio thread's
        PacedAudioThread audio { sampleRate, blockSize };
    };
} // namespace

TEST_F (EditorLifetime, OpensAndClosesTwentyTimesWhileTheAudioThreadProcessesAndAutomates)
{
    for (int opening = 0; opening < 20; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (dynamic_cast<PluginEditor*> (editor.get()), nullptr) << "opening " << opening;
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (PluginEditor::windowWidth, PluginEditor::windowHeight));

        {
            // Long enough for the timers to repaint the window and the analyser to draw.
            TestWindow window (*editor);
            window.settle (60);
        }

        // As a host closes it: the processor is told first.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        runMessageLoopFor (10);
    }

    audio.stop();
    EXPECT_GT (audio.getBlocks(), 20);
    EXPECT_EQ (audio.getNonFiniteBlocks(), 0);
}

} // namespace kelvo::test
