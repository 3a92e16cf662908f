// What the window refreshes on its own, from its 16 ms timer: the gain values under the meters and
// the gain-reduction strip follow their sources on the display, changed away from the message
// thread and without a repaint of the whole window.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <cmath>
#include <ostream>
#include <string>
#include <thread>

namespace kelvo::test
{
namespace
{
    class WindowOnTheDisplay : public OpenEditor
    {
    protected:
        void SetUp() override
        {
            OpenEditor::SetUp();
            window = std::make_unique<TestWindow> (*editor);
        }

        void TearDown() override
        {
            window.reset();
            OpenEditor::TearDown();
        }

        /** What the display shows of the window's `area`. */
        juce::Image displayed (juce::Rectangle<int> area) const
        {
            return captureDisplay (area + editor->getScreenPosition());
        }

        /** True when the display shows `area` as a paint of the whole window draws it now. */
        bool displaysAsPainted (juce::Rectangle<int> area) const
        {
            return samePixels (displayed (area), paintToImage (*editor).getClippedImage (area));
        }

        std::unique_ptr<TestWindow> window;
    };

    struct GainValueCase
    {
        const char* parameterID;
        juce::Rectangle<int> PluginEditor::*area;
        float value;
    };

    std::ostream& operator<< (std::ostream& os, const GainValueCase& c) { return os << c.parameterID; }

    class GainValueOnTheDisplay : public WindowOnTheDisplay, public ::testing::WithParamInterface<GainValueCase> {};
} // namespace

TEST_P (GainValueOnTheDisplay, FollowsItsParameterAutomatedFromAnotherThread)
{
    const auto area = editor->*GetParam().area;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return displaysAsPainted (area); }));
    const auto before = displayed (area);

    std::thread host ([this] { setParameterValue (processor, GetParam().parameterID, GetParam().value); });
    host.join();

    // The display shows the new value: as the window paints it now, and no longer as before.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return displaysAsPainted (area) && ! samePixels (displayed (area), before); }));
}

INSTANTIATE_TEST_SUITE_P (Editor,
                          GainValueOnTheDisplay,
                          ::testing::Values (GainValueCase { "inGain", &PluginEditor::inValueArea, -12.0f },
                                             GainValueCase { "outGain", &PluginEditor::outValueArea, 6.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.parameterID); });

TEST_F (WindowOnTheDisplay, GainReductionStripFollowsTheReductionWithoutRepaintingTheWholeWindow)
{
    const auto strip = editor->getGainReductionStripArea();
    const juce::Colour stripFill { 0xfffa9673 };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return displaysAsPainted (strip); }));
    const auto repaintsBefore = editor->getWholeWindowRepaintCount();

    // -20 dB fills 29 of the strip's 143 rows.
    processor.gainReductionDb.set (-20.0f);

    EXPECT_TRUE (runMessageLoopUntil ([&] {
        const auto shown = displayed (strip);
        return countPixels (shown, shown.getBounds(), stripFill, 0) == strip.getWidth() * 29;
    }));
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), repaintsBefore);
}

TEST_F (OpenEditor, AnalyserTakesTheAudioOnTheWindowsOwnTick)
{
    // The analyser's own timer is off in the window; the window's tick drains its feeds.
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    for (int n = 0; n < 8; ++n)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (n % 2, i, 0.5f * std::sin (0.1f * (float) i));

        processor.processBlock (block, midi);
    }

    ASSERT_GT (processor.inputFifo.getNumReady(), 0);
    EXPECT_TRUE (runMessageLoopUntil ([this] {
        return processor.inputFifo.getNumReady() == 0 && processor.outputFifo.getNumReady() == 0;
    }));
}

} // namespace kelvo::test
