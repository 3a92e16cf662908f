// The transfer-curve pad: where the dot, the line and the ray are drawn for threshold and ratio,
// and the drag of the dot through a real window.

#include "ControlStage.h"
#include "NamedCases.h"
#include "ParameterReading.h"
#include "ShownValue.h"
#include "controls/XYSlider.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelvo::test
{
namespace
{
    constexpr auto threshold = "stereoThreshold"; // -40 to 0 dB, linear
    constexpr auto ratio = "stereoRatio";         // 1 to 31, skewed so that 10 is the middle
    constexpr int padWidth = 142;
    constexpr int padHeight = 144;

    /** The brightest channel average around a point: white strokes are anti-aliased over a
        pixel or two, the pad's ground is dark. */
    int brightnessNear (const juce::Image& image, juce::Point<float> point)
    {
        int brightest = 0;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const auto pixel = image.getPixelAt (juce::roundToInt (point.x) + dx, juce::roundToInt (point.y) + dy);
                brightest = juce::jmax (brightest, (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3);
            }

        return brightest;
    }

    juce::Point<float> along (juce::Point<float> from, float degrees, float distance)
    {
        const auto radians = juce::degreesToRadians (degrees);
        return from + juce::Point<float> (std::cos (radians), std::sin (radians)) * distance;
    }

    constexpr int strokeBrightness = 130;
    constexpr int groundBrightness = 80;

    class XYSliderTest : public ::testing::Test
    {
    protected:
        XYSliderTest()
        {
            pad.setSize (padWidth, padHeight);
            setParameterValue (processor, threshold, -20.0f);
            setParameterValue (processor, ratio, 10.0f);
        }

        PluginProcessor processor;
        XYSlider pad { processor.getState(), threshold, ratio };
    };

    struct DotCase
    {
        float threshold;
        juce::Point<int> topLeft;
    };

    void PrintTo (const DotCase& c, std::ostream* os) { *os << c.threshold << " dB"; }

    class XYSliderDot : public XYSliderTest, public ::testing::WithParamInterface<DotCase>
    {
    };

    struct RayCase
    {
        float ratio;
        float degrees; // negative points up
    };

    void PrintTo (const RayCase& c, std::ostream* os) { *os << "ratio " << c.ratio; }

    class XYSliderRay : public XYSliderTest, public ::testing::WithParamInterface<RayCase>
    {
    };

    /** The pad inside a larger window, so that drags can go past its edges. */
    class XYSliderDrag : public XYSliderTest
    {
    protected:
        XYSliderDrag()
        {
            surround.setSize (400, 300);
            surround.addAndMakeVisible (pad);
            pad.setTopLeftPosition (100, 50);
            window = std::make_unique<TestWindow> (surround);
        }

        juce::Point<float> inPad (float x, float y) const { return window->toWindow (pad, { x, y }); }
        juce::Point<float> dotCentre() { return window->centreOf (dotOf (pad)); }

        /** Drags by `offset` in `steps` equal moves, without letting go. */
        void dragBy (juce::Point<float> offset, int steps)
        {
            const auto start = pointer;

            for (int step = 1; step <= steps; ++step)
                window->dragTo (start + offset * (static_cast<float> (step) / static_cast<float> (steps)));

            pointer = start + offset;
        }

        /** Presses on the dot, at its centre or `offset` away from it. */
        void pressOnDot (juce::Point<float> offset = {})
        {
            pointer = dotCentre() + offset;
            window->press (pointer);
        }

        /** Grabs the dot at its centre, drags it by `offset` in `steps` moves and lets go. */
        void dragDot (juce::Point<float> offset, int steps)
        {
            pressOnDot();
            dragBy (offset, steps);
            release();
        }

        void release()
        {
            window->release (pointer);
            window->settle();
        }

        juce::Component surround;
        std::unique_ptr<TestWindow> window;
        juce::Point<float> pointer;
    };
} // namespace

TEST_P (XYSliderDot, SitsOnTheDiagonalAtTheThreshold)
{
    setParameterValue (processor, threshold, GetParam().threshold);
    EXPECT_EQ (dotOf (pad).getPosition(), GetParam().topLeft);
}

INSTANTIATE_TEST_SUITE_P (Thresholds, XYSliderDot,
                          ::testing::Values (DotCase { -20.0f, { 66, 67 } },
                                             DotCase { -30.0f, { 30, 103 } },
                                             DotCase { -40.0f, { -5, 139 } },
                                             DotCase { 0.0f, { 137, -5 } }));

TEST_F (XYSliderTest, DrawsTheDotOverTheLineFromTheBottomLeftCorner)
{
    const auto image = paintToImage (pad);
    const juce::Colour dotColour (XYSlider::Dot::defaultColour);

    // A 10 px disc around (71, 72), the dot's centre at -20 dB.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (71, 72), dotColour)) << ::testing::PrintToString (image.getPixelAt (71, 72));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (67, 72), dotColour));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (71, 75), dotColour));
    EXPECT_FALSE (coloursMatch (image.getPixelAt (71, 78), dotColour, 40));
    EXPECT_FALSE (coloursMatch (image.getPixelAt (77, 72), dotColour, 40));

    // The white line from the bottom-left corner to the dot's centre, and dark ground beside it.
    const juce::Point<float> corner (0.0f, static_cast<float> (padHeight));
    const juce::Point<float> centre (71.0f, 72.0f);

    for (auto fraction : { 0.2f, 0.5f, 0.8f })
    {
        const auto onLine = corner + (centre - corner) * fraction;
        EXPECT_GE (brightnessNear (image, onLine), strokeBrightness) << fraction;
        EXPECT_LE (brightnessNear (image, onLine + juce::Point<float> (0.0f, 12.0f)), groundBrightness) << fraction;
    }

    // The ground is the dark strip, within rounded corners.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (120, 130), juce::Colour (42, 48, 59), 14))
        << ::testing::PrintToString (image.getPixelAt (120, 130));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (padWidth - 1, padHeight - 1).getAlpha(), 0);
}

TEST_P (XYSliderRay, LeavesTheDotAtTheRatiosAngle)
{
    setParameterValue (processor, ratio, GetParam().ratio);
    const auto image = paintToImage (pad);
    const juce::Point<float> centre (71.0f, 72.0f);

    for (auto distance : { 15.0f, 30.0f, 45.0f, 60.0f })
        EXPECT_GE (brightnessNear (image, along (centre, GetParam().degrees, distance)), strokeBrightness) << distance;

    // Ten degrees to either side lies the dark ground, once far enough from the dot.
    for (auto distance : { 30.0f, 45.0f, 60.0f })
    {
        EXPECT_LE (brightnessNear (image, along (centre, GetParam().degrees - 10.0f, distance)), groundBrightness) << distance;
        EXPECT_LE (brightnessNear (image, along (centre, GetParam().degrees + 10.0f, distance)), groundBrightness) << distance;
    }
}

INSTANTIATE_TEST_SUITE_P (Ratios, XYSliderRay,
                          ::testing::Values (RayCase { 1.0f, -45.0f },
                                             RayCase { 2.0f, -38.65f },
                                             RayCase { 4.0f, -33.05f },
                                             RayCase { 10.0f, -22.5f },
                                             RayCase { 20.0f, -10.41f },
                                             RayCase { 31.0f, 0.0f }));

TEST_F (XYSliderTest, FollowsTheParametersAndOtherPadsOnThem)
{
    XYSlider other (processor.getState(), threshold, ratio);
    other.setSize (padWidth, padHeight);

    setParameterValue (processor, ratio, 20.0f);
    EXPECT_NEAR (dotOf (pad).getNormalisedY(), 0.7688f, 1.0e-4f);
    EXPECT_NEAR (dotOf (other).getNormalisedY(), 0.7688f, 1.0e-4f);

    setParameterValue (processor, threshold, -30.0f);
    EXPECT_EQ (dotOf (other).getPosition(), juce::Point<int> (30, 103));

    // A pad sized after the threshold was set places its dot for the new size.
    other.setSize (2 * padWidth, 2 * padHeight);
    EXPECT_EQ (dotOf (other).getPosition(), juce::Point<int> (66, 211));
}

struct ThresholdDragCase
{
    float pointerX; // in the pad, after grabbing the dot at its centre (x 71 at -20 dB)
    float expectedThreshold;
};

void PrintTo (const ThresholdDragCase& c, std::ostream* os) { *os << "to x " << c.pointerX; }

class XYSliderThresholdDrag : public XYSliderDrag, public ::testing::WithParamInterface<ThresholdDragCase>
{
};

// The pad's width spans the threshold's range: the dot's centre follows the pointer across,
// up to the pad's edges, where the range ends.
TEST_P (XYSliderThresholdDrag, SetsTheThresholdFromThePointerAndKeepsTheRatio)
{
    pressOnDot();
    dragBy ({ GetParam().pointerX - 71.0f, 0.0f }, 10);
    release();

    EXPECT_NEAR (valueOf (processor, threshold), GetParam().expectedThreshold, 0.006f);
    EXPECT_FLOAT_EQ (valueOf (processor, ratio), 10.0f);

    expectShowsHorizontalValueOf (pad, parameterOf (processor, threshold));
}

INSTANTIATE_TEST_SUITE_P (Positions, XYSliderThresholdDrag,
                          ::testing::Values (ThresholdDragCase { 101.0f, -20.0f + 40.0f * 30.0f / 142.0f },
                                             ThresholdDragCase { 41.0f, -20.0f - 40.0f * 30.0f / 142.0f },
                                             ThresholdDragCase { 142.0f, 0.0f },
                                             ThresholdDragCase { 0.0f, -40.0f },
                                             ThresholdDragCase { 300.0f, 0.0f },
                                             ThresholdDragCase { -60.0f, -40.0f }));

// Grabbed off its centre, the dot keeps the grabbed point under the pointer as it slides
// sideways (its height follows the diagonal, not the pointer).
TEST_F (XYSliderDrag, KeepsTheGrabbedPointUnderThePointer)
{
    const juce::Point<float> grab (3.0f, -2.0f);
    pressOnDot (grab);
    const auto start = pointer;

    for (auto offset : { 7.0f, 19.0f, 33.0f, 12.0f, -25.0f, -48.0f })
    {
        pointer = start + juce::Point<float> (offset, 0.0f);
        window->dragTo (pointer);
        EXPECT_NEAR (pointer.x - dotCentre().x, grab.x, 1.0f) << "at " << offset;
    }

    release();
}

struct GrabCase
{
    std::string name;
    juce::Point<float> grab;              // from the dot's centre
    std::vector<juce::Point<float>> path; // pointer offsets from the grab, ending where it started
};

void PrintTo (const GrabCase& c, std::ostream* os) { *os << c.name; }

class XYSliderGrab : public XYSliderDrag, public ::testing::WithParamInterface<GrabCase>
{
};

// Pressing on the dot and letting go where it was pressed, whatever the pointer did between,
// leaves both values where they were.
TEST_P (XYSliderGrab, GrabbingTheDotMovesNothing)
{
    setParameterValue (processor, threshold, -17.33f);
    window->settle();
    const auto thresholdBefore = valueOf (processor, threshold);
    const auto ratioBefore = valueOf (processor, ratio);

    pressOnDot (GetParam().grab);
    const auto start = pointer;

    for (auto offset : GetParam().path)
        window->dragTo (start + offset);

    release();

    EXPECT_NEAR (valueOf (processor, threshold), thresholdBefore, 1.0e-4f);
    EXPECT_NEAR (valueOf (processor, ratio), ratioBefore, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Gestures, XYSliderGrab,
                          ::testing::Values (GrabCase { "PressAndReleaseAtTheCentre", {}, {} },
                                             GrabCase { "PressAndReleaseOffTheCentre", { -3.0f, 3.0f }, {} },
                                             GrabCase { "SidewaysAndBack", {}, { { 1.0f, 0.0f }, { 0.0f, 0.0f } } },
                                             GrabCase { "UpAndBack", { 2.0f, -2.0f }, { { 0.0f, -1.0f }, { 0.0f, 0.0f } } },
                                             GrabCase { "RoundASquare", { -2.0f, 1.0f },
                                                        { { 20.0f, 0.0f }, { 20.0f, -20.0f }, { 0.0f, -20.0f }, { 0.0f, 0.0f } } }),
                          CaseName {});

class XYSliderVerticalDrag : public XYSliderDrag, public ::testing::WithParamInterface<float>
{
};

// No threshold is so much as sent: the dot's whole-pixel position would not give it back exactly.
TEST_P (XYSliderVerticalDrag, LeavesTheThresholdExactlyWhereItWas)
{
    setParameterValue (processor, threshold, GetParam());
    window->settle();
    const auto before = valueOf (processor, threshold);
    ParameterValueLog thresholds (parameterOf (processor, threshold));

    pressOnDot ({ 2.0f, 1.0f });
    dragBy ({ 0.0f, -50.0f }, 10);
    const auto ratioAfterUp = valueOf (processor, ratio);
    dragBy ({ 0.0f, 80.0f }, 8);
    release();

    EXPECT_GT (ratioAfterUp, 10.0f);
    EXPECT_LT (valueOf (processor, ratio), 10.0f);
    EXPECT_EQ (valueOf (processor, threshold), before);
    EXPECT_TRUE (thresholds.values.empty()) << ::testing::PrintToString (thresholds.values);
}

INSTANTIATE_TEST_SUITE_P (Thresholds, XYSliderVerticalDrag, ::testing::Values (-20.0f, -17.33f, -2.5f, -38.71f));

class XYSliderDragSpeed : public XYSliderDrag, public ::testing::WithParamInterface<int>
{
};

// From 1:1 the ratio rises so slowly with its proportion that a step taken per event would be
// rounded away at the parameter's 0.01 step: the whole movement counts, however it arrives.
TEST_P (XYSliderDragSpeed, AnUpwardDragFromOneToOneEndsAtTheSameRatioAtAnyPointerSpeed)
{
    setParameterValue (processor, ratio, 1.0f);
    window->settle();

    const auto pixelsPerEvent = GetParam();
    dragDot ({ 0.0f, -100.0f }, 100 / pixelsPerEvent);

    const auto& range = parameterOf (processor, ratio).getNormalisableRange();
    const auto expected = range.snapToLegalValue (range.convertFrom0to1 (XYSlider::Dot::verticalDragScale * 100.0f / padHeight));
    EXPECT_GT (expected, 1.0f);
    EXPECT_NEAR (valueOf (processor, ratio), expected, 1.0e-4f);
    EXPECT_FLOAT_EQ (valueOf (processor, threshold), -20.0f);
}

INSTANTIATE_TEST_SUITE_P (PixelsPerEvent, XYSliderDragSpeed, ::testing::Values (1, 2, 5, 20));

struct RatioDragCase
{
    std::string name;
    float startRatio;
    float pixelsDown; // negative is up
};

void PrintTo (const RatioDragCase& c, std::ostream* os) { *os << c.name; }

class XYSliderRatioSteps : public XYSliderDrag, public ::testing::WithParamInterface<RatioDragCase>
{
protected:
    float ratioAfterDragIn (int steps)
    {
        setParameterValue (processor, ratio, GetParam().startRatio);
        window->settle();
        dragDot ({ 0.0f, GetParam().pixelsDown }, steps);
        return valueOf (processor, ratio);
    }
};

TEST_P (XYSliderRatioSteps, ManySmallStepsEndWhereAFewLargeOnesDo)
{
    const auto fewLarge = ratioAfterDragIn (3);
    const auto manySmall = ratioAfterDragIn (static_cast<int> (std::abs (GetParam().pixelsDown)));

    EXPECT_NEAR (manySmall, fewLarge, 1.0e-4f);

    if (GetParam().pixelsDown < 0.0f)
        EXPECT_GT (fewLarge, GetParam().startRatio);
    else
        EXPECT_LT (fewLarge, GetParam().startRatio);
}

INSTANTIATE_TEST_SUITE_P (StartingRatios, XYSliderRatioSteps,
                          ::testing::Values (RatioDragCase { "UpFromOneToOne", 1.0f, -90.0f },
                                             RatioDragCase { "UpFromFour", 4.0f, -90.0f },
                                             RatioDragCase { "DownFromTwenty", 20.0f, 90.0f }),
                          CaseName {});

TEST_F (XYSliderDrag, TheRatioFollowsThePointerUpAndDown)
{
    pressOnDot();

    dragBy ({ 0.0f, -60.0f }, 10);
    const auto afterUp = valueOf (processor, ratio);
    EXPECT_GT (afterUp, 10.4f);
    EXPECT_LT (afterUp, 10.9f);

    dragBy ({ 0.0f, 120.0f }, 20);
    const auto afterDown = valueOf (processor, ratio);
    EXPECT_LT (afterDown, 9.6f);
    EXPECT_GT (afterDown, 9.1f);

    dragBy ({ 0.0f, -60.0f }, 10);
    EXPECT_NEAR (valueOf (processor, ratio), 10.0f, 0.1f);
    release();

    EXPECT_NEAR (dotOf (pad).getNormalisedY(), parameterOf (processor, ratio).getValue(), 1.0e-6f);
}

TEST_F (XYSliderDrag, ThePointerMovingOnlySidewaysLeavesTheRatio)
{
    pressOnDot();
    dragBy ({ 40.0f, 0.0f }, 20);
    dragBy ({ -70.0f, 0.0f }, 20);
    release();

    EXPECT_FLOAT_EQ (valueOf (processor, ratio), 10.0f);
}

TEST_F (XYSliderDrag, APadFollowsTheDragOfAnotherPadOnTheSameParameters)
{
    XYSlider other (processor.getState(), threshold, ratio);
    other.setSize (padWidth, padHeight);

    pressOnDot();
    dragBy ({ 30.0f, -40.0f }, 10);
    release();

    EXPECT_EQ (dotOf (other).getPosition(), dotOf (pad).getPosition());
    EXPECT_FLOAT_EQ (dotOf (other).getNormalisedY(), dotOf (pad).getNormalisedY());
    EXPECT_GT (valueOf (processor, ratio), 10.0f);
}

struct GestureCase
{
    std::string name;
    juce::Point<float> drag;
    juce::StringArray moved; // the parameters the drag changes
};

void PrintTo (const GestureCase& c, std::ostream* os) { *os << c.name; }

class XYSliderGesture : public XYSliderDrag, public ::testing::WithParamInterface<GestureCase>
{
};

// Each parameter the drag moves hears of it inside one gesture, open from before its first
// change until the release; a parameter the drag leaves hears nothing.
TEST_P (XYSliderGesture, EachMovedParameterChangesInsideOneGestureThatEndsAtTheRelease)
{
    const auto& gesture = GetParam();
    GestureLog log (processor, { threshold, ratio });

    pressOnDot();
    dragBy (gesture.drag, 10);

    const auto anyEnded = std::any_of (log.steps.begin(), log.steps.end(),
                                       [] (const GestureStep& step) { return step.kind == GestureStep::Kind::end; });
    EXPECT_FALSE (anyEnded) << "a gesture ended before the release";

    release();

    EXPECT_TRUE (changesLieInsideGestures (log.steps, gesture.moved));

    for (const auto* id : { threshold, ratio })
        EXPECT_EQ (log.beginsOf (id), gesture.moved.contains (id) ? 1 : 0) << id;
}

INSTANTIATE_TEST_SUITE_P (Drags, XYSliderGesture,
                          ::testing::Values (GestureCase { "Sideways", { 40.0f, 0.0f }, { threshold } },
                                             GestureCase { "Up", { 0.0f, -60.0f }, { ratio } },
                                             GestureCase { "Diagonal", { -30.0f, 40.0f }, { threshold, ratio } },
                                             GestureCase { "ClickOnly", { 0.0f, 0.0f }, {} }),
                          CaseName {});

// The window can close in the middle of a drag: no release reaches the dot then, and the
// gestures it began still end, while the parameters can be told.
TEST (XYSliderDestroyedMidDrag, EndsTheGesturesItBegan)
{
    PluginProcessor processor;
    setParameterValue (processor, threshold, -20.0f);
    setParameterValue (processor, ratio, 10.0f);
    auto pad = std::make_unique<XYSlider> (processor.getState(), threshold, ratio);
    ControlStage stage (400, 300);
    stage.place (*pad, { 100, 50, padWidth, padHeight });
    TestWindow window (stage);
    GestureLog log (processor, { threshold, ratio });

    const auto start = window.centreOf (dotOf (*pad));
    window.press (start);
    window.dragTo (start + juce::Point<float> (20.0f, -30.0f));
    window.dragTo (start + juce::Point<float> (30.0f, -50.0f));
    ASSERT_EQ (log.beginsOf (threshold), 1);
    ASSERT_EQ (log.beginsOf (ratio), 1);

    pad.reset();

    EXPECT_TRUE (changesLieInsideGestures (log.steps, { threshold, ratio }));
    window.release (start);
}

} // namespace kelvo::test
