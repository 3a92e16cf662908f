// Every change of a listened parameter is followed by one repaint of the whole window; a change
// made away from the message thread reaches the window through the timer, never directly.

#include "EditorFixture.h"
#include "ParameterChange.h"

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
} // namespace

TEST_P (ListenedParameter, ChangedOnTheMessageThreadRepaintsTheWholeWindowOnce)
{
    const auto before = editor->getWholeWindowRepaintCount();
    setParameterValue (processor, GetParam(), anotherValueOf (parameterOf (processor, GetParam())));

    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1);
    runMessageLoopFor (40);
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1);
}

TEST_P (ListenedParameter, ChangedOnAnotherThreadRepaintsTheWholeWindowOnceFromTheTimer)
{
    const auto before = editor->getWholeWindowRepaintCount();
    const auto newValue = anotherValueOf (parameterOf (processor, GetParam()));

    std::thread audioThread ([this, newValue] { setParameterValue (processor, GetParam(), newValue); });
    audioThread.join();

    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before);
    runMessageLoopFor (60);
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before + 1);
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

    runMessageLoopFor (40);
    EXPECT_EQ (editor->getWholeWindowRepaintCount(), before);
}

} // namespace kelvo::test
