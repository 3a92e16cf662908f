// A section's threshold knob and its three threshold lines each own an attachment to the one
// threshold parameter: moving any of them moves the others, and so does automation from the host,
// from whatever thread it comes.

#include "ControlStage.h"
#include "MessageLoop.h"
#include "ParameterHost.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "controls/RotaryKnob.h"
#include "controls/ThresholdSlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace kelvo::test
{
namespace
{
    const juce::String threshold = "midThreshold";

    /** The controls on one threshold, placed as the section panel places them. */
    class ControlsOnOneThreshold : public ::testing::Test
    {
    protected:
        ControlsOnOneThreshold()
        {
            stage.place (knob, { 25, 171, 67, 67 })
                .place (leftMeterLine, { 279, 46, 7, 144 })
                .place (rightMeterLine, { 290, 46, 7, 144 })
                .place (captionedLine, { 495, 29, 345, 172 });
            window = std::make_unique<TestWindow> (stage);
            host.set (threshold, -40.0f);
        }

        struct NamedControl
        {
            const char* name;
            const juce::Slider* control;
        };

        std::array<NamedControl, 4> controls() const
        {
            return { { { "knob", &knob }, { "left meter line", &leftMeterLine }, { "right meter line", &rightMeterLine },
                       { "captioned line", &captionedLine } } };
        }

        void expectEveryControlAt (float expected)
        {
            EXPECT_NEAR (host.valueOf (threshold), expected, 0.006f);

            for (const auto& [name, control] : controls())
                EXPECT_NEAR (control->getValue(), expected, 0.006) << name;
        }

        bool everyControlIsAt (float expected) const
        {
            const auto all = controls();
            return std::all_of (all.begin(), all.end(), [expected] (const NamedControl& c)
                                { return std::abs (c.control->getValue() - expected) <= 0.006; });
        }

        /** The row of a bare meter line as it paints now. */
        static int paintedRowOf (ThresholdSlider& line)
        {
            const auto image = paintToImage (line);
            return boundsOfColour (image, image.getBounds(), juce::Colour (0xFFF96565)).getY();
        }

        ParameterHost host;
        RotaryKnob knob { host.state(), threshold, RotaryKnob::Big };
        ThresholdSlider captionedLine { host.state(), threshold, true };
        ThresholdSlider leftMeterLine { host.state(), threshold, false };
        ThresholdSlider rightMeterLine { host.state(), threshold, false };
        ControlStage stage { 900, 300 };
        std::unique_ptr<TestWindow> window;
    };
} // namespace

TEST_F (ControlsOnOneThreshold, DraggingTheKnobMovesEveryLine)
{
    const auto centre = window->centreOf (knob);

    window->drag (centre, centre + juce::Point<float> (125.0f, 0.0f));

    expectEveryControlAt (-20.0f);
    EXPECT_EQ (paintedRowOf (leftMeterLine), 72);
    EXPECT_EQ (paintedRowOf (rightMeterLine), 72);
}

TEST_F (ControlsOnOneThreshold, AClickOnTheCaptionedLineMovesTheKnobAndTheMeterLines)
{
    window->click (window->toWindow (captionedLine, { 40.0f, 47.0f }));

    expectEveryControlAt (-10.0f);
}

TEST_F (ControlsOnOneThreshold, DraggingAMeterLineMovesTheOthers)
{
    window->press (window->toWindow (rightMeterLine, { 3.0f, 36.0f }));
    expectEveryControlAt (-10.0f);

    window->dragTo (window->toWindow (rightMeterLine, { 3.0f, 108.0f }));
    expectEveryControlAt (-30.0f);

    window->release (window->toWindow (rightMeterLine, { 3.0f, 108.0f }));
}

TEST_F (ControlsOnOneThreshold, AutomationOnTheMessageThreadMovesEveryControlAtOnce)
{
    host.set (threshold, -12.5f);

    expectEveryControlAt (-12.5f);
}

TEST_F (ControlsOnOneThreshold, AutomationFromAnotherThreadReachesEveryControlThroughTheMessageLoop)
{
    std::thread hostThread ([this] { host.set (threshold, -33.0f); });
    hostThread.join();

    // However late the attachments' timer hands the value over: the limit only turns a hang
    // into a failure.
    runMessageLoopUntil ([this] { return everyControlIsAt (-33.0f); });
    expectEveryControlAt (-33.0f);
    EXPECT_EQ (paintedRowOf (leftMeterLine), 118); // (1 - 7 / 40) x 144 = 118.8
}

} // namespace kelvo::test
