// The gain fader: where its thumb and bar are drawn for a value, and that a click leaves the gain
// while a drag moves it from where it was.

#include "ControlStage.h"
#include "DrawingRecorder.h"
#include "NamedCases.h"
#include "ParameterHost.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "controls/VerticalSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo::test
{
namespace
{
    constexpr int faderWidth = 12;
    constexpr int thumbSide = faderWidth; // the thumb is as high as the fader is wide
    const juce::Colour barTop = juce::Colours::white;
    const juce::Colour barBottom { 0xFF252525 };

    struct FaderCase
    {
        const char* name;
        const char* parameterID;
        int height;
        float value;
        float thumbTop;
        int areaHeight; // the height less 5 %, rounded
    };

    // The two faders of the main panel: 12 x 247 on the input gain, 12 x 254 on the output gain.
    const FaderCase faderCases[] {
        { "InputAtMaximum", "inGain", 247, 4.0f, 0.0f, 235 },
        { "InputAtMinimum", "inGain", 247, 0.0f, 235.0f, 235 },
        { "InputAtDefaultHalfwayAlongTheSkew", "inGain", 247, 1.0f, 117.5f, 235 },
        { "OutputAtMaximum", "outGain", 254, 4.0f, 0.0f, 241 },
        { "OutputAtMinimum", "outGain", 254, 0.0f, 241.0f, 241 },
    };

    class VerticalSliderPaint : public ::testing::TestWithParam<FaderCase>
    {
    protected:
        /** The bar's colour at `row`: the gradient spans the slider area, whatever the value. */
        static juce::Colour barColourAt (int row, int areaHeight)
        {
            return barTop.interpolatedWith (barBottom, juce::jlimit (0.0f, 1.0f, (static_cast<float> (row) + 0.5f)
                                                                                      / static_cast<float> (areaHeight)));
        }

        ParameterHost host;
    };

    bool isTransparent (const juce::Image& image, juce::Rectangle<int> area)
    {
        return boundsOfVisible (image, area, 0).isEmpty();
    }
} // namespace

TEST_P (VerticalSliderPaint, DrawsTheThumbOnTheValuesRowAndTheBarBelowIt)
{
    const auto& param = GetParam();
    VerticalSlider fader (host.state(), VerticalSlider::Gain, param.parameterID);
    host.set (param.parameterID, param.value);
    fader.setBounds (0, 0, faderWidth, param.height);

    const auto image = paintToImage (fader);

    // The thumb, seen left of the bar: a 12-px disc whose top edge is the value's row.
    const auto thumb = boundsOfVisible (image, { 0, 0, 5, param.height });
    ASSERT_FALSE (thumb.isEmpty());
    EXPECT_NEAR (thumb.getY(), param.thumbTop, 1.5f);
    EXPECT_NEAR (thumb.getBottom(), juce::jmin (param.thumbTop + thumbSide, static_cast<float> (param.height)), 1.5f);

    const auto thumbCentre = image.getPixelAt (3, static_cast<int> (param.thumbTop) + thumbSide / 2);
    EXPECT_EQ (thumbCentre.getAlpha(), 255);
    EXPECT_GT (thumbCentre.getBrightness(), 0.8f);

    // The bar: x 5.04 to 6.36, from under the thumb to 10 px below the slider area.
    const auto barTop = static_cast<int> (std::ceil (param.thumbTop)) + thumbSide;
    const auto barBottom = juce::jmin (param.height, param.areaHeight + 10);
    const juce::Rectangle<int> belowThumb (0, barTop, faderWidth, param.height - barTop);

    if (barTop < barBottom)
    {
        EXPECT_EQ (boundsOfVisible (image, belowThumb, 0).toString(),
                   juce::Rectangle<int>::leftTopRightBottom (5, barTop, 7, barBottom).toString());

        for (auto row : { barTop + 2, barBottom - 1 })
            EXPECT_TRUE (coloursMatch (image.getPixelAt (5, row).withAlpha (1.0f), barColourAt (row, param.areaHeight), 12))
                << "row " << row;
    }

    EXPECT_TRUE (isTransparent (image, { 0, 0, faderWidth, juce::jmax (0, static_cast<int> (param.thumbTop) - 1) }));
}

INSTANTIATE_TEST_SUITE_P (TableOfValues, VerticalSliderPaint, ::testing::ValuesIn (faderCases), CaseName {});

TEST_F (VerticalSliderPaint, FollowsAutomation)
{
    VerticalSlider fader (host.state(), VerticalSlider::Gain, "outGain");
    fader.setBounds (0, 0, faderWidth, 254);

    host.set ("outGain", 4.0f);
    EXPECT_NEAR (boundsOfVisible (paintToImage (fader), { 0, 0, 5, 254 }).getY(), 0, 1);

    host.set ("outGain", 0.0f);
    EXPECT_NEAR (fader.getValue(), 0.0, 1.0e-6);
    EXPECT_NEAR (boundsOfVisible (paintToImage (fader), { 0, 0, 5, 254 }).getY(), 241, 1);
}

//==============================================================================
namespace
{
    const juce::String inGain = "inGain";

    /** The input fader at its panel size, in a window with room to drag; the gain starts at its
        default 1.0, half way along the fader's skewed travel. */
    class VerticalSliderInteraction : public ::testing::Test
    {
    protected:
        VerticalSliderInteraction()
        {
            stage.place (fader, { 40, 80, faderWidth, 247 });
            window = std::make_unique<TestWindow> (stage);
        }

        juce::Point<float> onTrack (float y) const { return window->toWindow (fader, { 6.0f, y }); }

        void expectGain (float expected)
        {
            EXPECT_NEAR (fader.getValue(), expected, 0.006);
            EXPECT_NEAR (host.valueOf (inGain), expected, 0.006f);
        }

        ParameterHost host;
        VerticalSlider fader { host.state(), VerticalSlider::Gain, inGain };
        ControlStage stage { 100, 420 };
        std::unique_ptr<TestWindow> window;
    };

    struct FaderDragCase
    {
        const char* name;
        float pressRow;
        juce::Point<float> travel;
        juce::ModifierKeys keys;
        double endProportion;
    };

    const FaderDragCase faderDragCases[] {
        { "UpwardRaisesByTheTravelNotToThePointer", 30.0f, { 0.0f, -50.0f }, {}, 0.7 },
        { "DownwardLowers", 200.0f, { 0.0f, 50.0f }, {}, 0.3 },
        { "SidewaysChangesNothing", 117.0f, { 80.0f, 0.0f }, {}, 0.5 },
        { "StopsAtTheTop", 117.0f, { 0.0f, -300.0f }, {}, 1.0 },
        { "WithCtrlTravelCountsOneSixth", 117.0f, { 0.0f, -150.0f }, juce::ModifierKeys::ctrlModifier, 0.6 },
    };

    class VerticalSliderDrag : public VerticalSliderInteraction, public ::testing::WithParamInterface<FaderDragCase>
    {
    };
} // namespace

TEST_P (VerticalSliderDrag, MovesTheGainFromWhereItWas)
{
    const auto& param = GetParam();
    const auto from = onTrack (param.pressRow);

    window->drag (from, from + param.travel, 10, param.keys);

    expectGain (host.valueAtProportion (inGain, param.endProportion));
}

INSTANTIATE_TEST_SUITE_P (TableOfDrags, VerticalSliderDrag, ::testing::ValuesIn (faderDragCases), CaseName {});

TEST_F (VerticalSliderInteraction, AClickAnywhereOnTheTrackLeavesTheGain)
{
    for (auto row : { 5.0f, 60.0f, 123.0f, 230.0f, 244.0f })
    {
        window->wait (500);
        window->click (onTrack (row));
        expectGain (1.0f);
    }
}

TEST_F (VerticalSliderInteraction, DoubleClickAndAltClickReturnToTheDefault)
{
    host.set (inGain, 2.5f);
    window->doubleClick (onTrack (60.0f));
    expectGain (1.0f);

    host.set (inGain, 0.25f);
    window->wait (500);
    window->click (onTrack (60.0f), juce::ModifierKeys::altModifier);
    expectGain (1.0f);
}

} // namespace kelvo::test
