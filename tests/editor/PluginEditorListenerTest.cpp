// Every change of a listened parameter is followed by one repaint of the whole window; a change
// made away from the message thread reaches the window through the timer, never directly, and
// the window then paints the new value.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "gui/ImageProbe.h"

#include <thread>

namespace kelvo::test
{
namespace
{
    /** A value of the parameter's range other than its current one. */
    float anotherValueOf (juce::RangedAudioParameter& parameter)
    {
        const auto current = parameter.getValue();
        return parameter.convertFrom0to1 (current < 0.5f ? 1.0f : 0.0f);
    }

    class ListenedParameter : public OpenEditor, public ::testing::WithParamInterface<const char*> {};

    /** Where the ratio text under the pad is written, as far as its 11-px glyphs reach. */
    const juce::Rectangle<int> ratioTextArea { 462, 309, 188, 18 };

    /** What a probe sees of the ratio text: the reddish pixels (the value colour 0xFFF96565 over
        the dark ground; the grey caption beside it has no hue) and where they lie. */
    struct RatioTextProbe
    {
        juce::Rectangle<int> bounds;
        int pixels = 0;
    };

    RatioTextProbe probeRatioText (PluginEditor& window)
    {
        const auto image = paintToImage (window);
        RatioTextProbe probe;

        for (int y = ratioTextArea.getY(); y < ratioTextArea.getBottom(); ++y)
            for (int x = ratioTextArea.getX(); x < ratioTextArea.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (pixel.getRed() - pixel.getGreen() <= 20 || pixel.getRed() - pixel.getBlue() <= 20)
                    continue;

                const juce::Rectangle<int> single (x, y, 1, 1);
                probe.bounds = probe.pixels == 0 ? single : probe.bounds.getUnion (single);
                ++probe.pixels;
            }

        return probe;
    }
} // namespace

TEST_P (ListenedParameter, ChangedOnTheMessageThreadRepaintsTheWholeWindowOnce)
{
    const auto before = editor->getWholeWindowRepaintCount();
    setParameterValue (processor, GetParam(), anotherValueOf (parameterOf (processor, GetParam())));

    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1);
    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1) << "the timer repainted as well";
}

TEST_P (ListenedParameter, ChangedOnAnotherThreadRepaintsTheWholeWindowOnceFromTheTimer)
{
    const auto before = editor->getWholeWindowRepaintCount();
    const auto newValue = anotherValueOf (parameterOf (processor, GetParam()));

    std::thread audioThread ([this, newValue] { setParameterValue (processor, GetParam(), newValue); });
    audioThread.join();

    // The message thread waited in join(): no tick can have come in between.
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before);

    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1) << "the next tick did not repaint";
    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1) << "a later tick repainted again";
}

TEST_F (OpenEditor, PaintsTheRatioAutomatedFromAnotherThreadAsItPaintsThatRatioSetBeforeOpening)
{
    setParameterValue (processor, "stereoRatio", 10.0f);
    const auto before = probeRatioText (*editor);
    ASSERT_GT (before.pixels, 0);

    std::thread audioThread ([this] { setParameterValue (processor, "stereoRatio", 2.5f); });
    audioThread.join();
    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));
    const auto after = probeRatioText (*editor);

    PluginProcessor other;
    other.prepareToPlay (48000.0, 512);
    setParameterValue (other, "stereoRatio", 2.5f);
    std::unique_ptr<juce::AudioProcessorEditor> otherWindow (other.createEditorIfNeeded());
    runPendingMessages();
    const auto expected = probeRatioText (*dynamic_cast<PluginEditor*> (otherWindow.get()));

    // "1:10" gave way to the wider "1:2.5", written as a window opened on 2.5 writes it.
    EXPECT_NE (after.bounds, before.bounds) << before.bounds.toString();
    EXPECT_EQ (after.bounds, expected.bounds) << after.bounds.toString() << " instead of " << expected.bounds.toString();
    EXPECT_NEAR (after.pixels, expected.pixels, 2);
}

INSTANTIATE_TEST_SUITE_P (Editor,
                          ListenedParameter,
                          ::testing::Values ("midSideMode", "midSideProcess", "stereoThreshold", "sideThreshold", "midThreshold",
                                             "stereoRatio", "sideRatio", "midRatio", "stereoAutoGain", "sideAutoGain",
                                             "midAutoGain", "stereoMakeUp", "sideMakeUp", "midMakeUp", "outGain"));

TEST_F (OpenEditor, DoesNotRepaintTheWholeWindowForParametersItDoesNotShowThere)
{
    const auto before = editor->getWholeWindowRepaintCount();

    for (const auto* id : { "inGain", "stereoKnee", "midAttack", "curve", "oversampling" })
        setParameterValue (processor, id, anotherValueOf (parameterOf (processor, id)));

    ASSERT_TRUE (runMessageLoopPastTheNextTickOf (*editor));
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before);
}

} // namespace kelvo::test
