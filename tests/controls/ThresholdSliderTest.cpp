// The threshold line: where the line, the pill and its caption are drawn for a value, and that a
// click or drag anywhere on the travel sets the threshold from the pointer.

#include "ControlStage.h"
#include "DrawingRecorder.h"
#include "NamedCases.h"
#include "ParameterHost.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "controls/ThresholdSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo::test
{
namespace
{
    // The colour the line and the pill are drawn in, which the paint tests look for pixel by
    // pixel.
    const juce::Colour lineColour { 0xFFF96565 };
    const juce::String threshold = "stereoThreshold";

    // The section panel's sizes: the captioned line over the analyser, the bare ones over the
    // meter's bars.
    const juce::Rectangle<int> captionedSize { 345, 172 };
    // Seven pixels wide and 144 high; at this height the bare line's travel is the whole height,
    // rows 0 to 144.
    const juce::Rectangle<int> meterLineSize { 7, 144 };

    // With the caption the pill is 0.18 of the width wide, centred: x 141.45 to 203.55 at 345 px.
    constexpr float pillLeft = 141.45f;
    constexpr float pillRight = 203.55f;
    // The pill's columns, x 130 to 216, with a margin of about eleven pixels around 141.45 to
    // 203.55; the caption is also searched for only inside them.
    const juce::Rectangle<int> pillColumns { 130, 0, 86, 172 };

    // One paint case: the kind of line, the threshold in dB and the row the line is expected on
    // for it.
    struct LineCase
    {
        const char* name;
        bool showLabel;
        float value;
        float sliderPos;
    };

    // Captioned rows run 8 + 156 × (−dB / 40), so −20.01 gives 8 + 78.039 = 86.039; bare rows run
    // 144 × (−dB / 40), so −20.01 gives 72.036.
    const LineCase lineCases[] {
        { "CaptionedAtMaximum", true, 0.0f, 8.0f },
        { "CaptionedAtMinimum", true, -40.0f, 164.0f },
        { "CaptionedHalfway", true, -20.0f, 86.0f },
        { "CaptionedBetweenRows", true, -20.01f, 86.039f },
        { "OverTheMeterAtMaximum", false, 0.0f, 0.0f },
        { "OverTheMeterHalfway", false, -20.0f, 72.0f },
        { "OverTheMeterBetweenRows", false, -20.01f, 72.036f },
    };

    /** A line of the case's kind at its panel size, at the case's value. */
    class ThresholdSliderPaint : public ::testing::TestWithParam<LineCase>
    {
    protected:
        ThresholdSliderPaint()
        {
            // The slider is built before this body runs, so the value set here must reach the
            // already attached slider.
            host.set (threshold, GetParam().value);
            slider.setBounds (size);
        }

        ParameterHost host;
        const juce::Rectangle<int> size = GetParam().showLabel ? captionedSize : meterLineSize;
        // Truncated, so a fractional row such as 86.039 is checked on whole row 86.
        const int lineRow = static_cast<int> (GetParam().sliderPos);
        // Declared after host, so host.state() exists when the slider attaches to it.
        ThresholdSlider slider { host.state(), threshold, GetParam().showLabel };
    };

    /** Columns where only the line is drawn, never the pill. */
    juce::RectangleList<int> lineOnlyColumns (bool showLabel, int width, int height)
    {
        // Everything but the pill: for a captioned line two rectangles, x 0 to 130 and 216 to 345;
        // for the bare line the whole seven columns.
        juce::RectangleList<int> columns ({ 0, 0, width, height });

        if (showLabel)
            columns.subtract (pillColumns);

        return columns;
    }
} // namespace

TEST_P (ThresholdSliderPaint, DrawsATwoPixelLineOnTheValuesRow)
{
    const auto& param = GetParam();
    const auto image = paintToImage (slider);

    for (auto columns : lineOnlyColumns (param.showLabel, size.getWidth(), size.getHeight()))
    {
        // Both rows lineRow and lineRow + 1 must be the line colour in every column, hence twice
        // the width; the two checks after it require nothing at all above or below those rows.
        EXPECT_EQ (countPixels (image, columns.withY (lineRow).withHeight (2), lineColour), 2 * columns.getWidth());
        EXPECT_TRUE (boundsOfVisible (image, columns.withHeight (lineRow), 0).isEmpty());
        EXPECT_TRUE (boundsOfVisible (image, columns.withTop (lineRow + 2), 0).isEmpty());
    }
}

TEST_P (ThresholdSliderPaint, RidesTheCaptionPillOnTheLineOnlyWhenCaptioned)
{
    const auto& param = GetParam();
    const auto paint = recordPaint (slider);

    if (! param.showLabel)
    {
        EXPECT_TRUE (paint.glyphs.isEmpty());
        return;
    }

    // 13 px high from 6 px above the value's row, fractional rows included.
    const auto abovePill = boundsOfVisible (paint.pixels, pillColumns.withHeight (lineRow));
    const auto belowPill = boundsOfVisible (paint.pixels, pillColumns.withTop (lineRow + 2));
    EXPECT_NEAR (abovePill.getY(), param.sliderPos - 6.0f, 1.0f);
    EXPECT_NEAR (belowPill.getBottom(), param.sliderPos + 7.0f, 1.0f);
    EXPECT_NEAR (abovePill.getX(), pillLeft, 1.0f);
    EXPECT_NEAR (abovePill.getRight(), pillRight, 1.0f);
    // Three rows above the line and inside the pill, the pill's body is filled in the line colour.
    EXPECT_TRUE (coloursMatch (paint.pixels.getPixelAt (146, lineRow - 3), lineColour));

    // The white caption, at 9 px, centred in a whole-pixel box one row below the pill's top.
    EXPECT_EQ (paint.glyphs, glyphsOf (paint.glyphFont, "Threshold"));
    EXPECT_FLOAT_EQ (paint.glyphFont.getHeight(), 9.0f);

    const auto caption = boundsOfColour (paint.pixels, pillColumns, juce::Colours::white, 60);
    ASSERT_FALSE (caption.isEmpty());
    EXPECT_NEAR (caption.getCentreX(), 172.5f, 2.0f);
    // The caption box starts one row below the truncated pill top and is 13 rows high, so at row
    // 86 its centre is 80 + 1 + 6.5 = 87.5.
    EXPECT_NEAR (static_cast<float> (caption.getY() + caption.getBottom()) * 0.5f,
                 std::trunc (param.sliderPos - 6.0f) + 1.0f + 6.5f, 2.0f);
    EXPECT_TRUE (pillColumns.withY (static_cast<int> (std::floor (param.sliderPos - 6.0f))).withHeight (14).contains (caption));
}

INSTANTIATE_TEST_SUITE_P (TableOfValues, ThresholdSliderPaint, ::testing::ValuesIn (lineCases), CaseName {});

// At −40 dB the bare line's row is 144, the slider's height, so none of it falls inside the
// slider.
TEST (ThresholdSliderPaintAtMinimum, TheBareLineLiesBelowTheSliderAndIsNotSeen)
{
    ParameterHost host;
    ThresholdSlider slider (host.state(), threshold, false);
    host.set (threshold, -40.0f);
    slider.setBounds (meterLineSize);

    EXPECT_TRUE (boundsOfVisible (paintToImage (slider), meterLineSize, 0).isEmpty());
}

//==============================================================================
namespace
{
    /** Both kinds of threshold line at their panel sizes in one window; the threshold starts at
        -25 dB. */
    class ThresholdSliderInteraction : public ::testing::Test
    {
    protected:
        ThresholdSliderInteraction()
        {
            // The captioned line at x 20 and the bare one at x 400 share one parameter; 400 + 7
            // fits the 460-wide stage.
            stage.place (captioned, captionedSize.withPosition (20, 40)).place (meterLine, meterLineSize.withPosition (400, 40));
            window = std::make_unique<TestWindow> (stage);
            host.set (threshold, -25.0f);
        }

        ThresholdSlider& sliderNamed (bool showLabel) { return showLabel ? captioned : meterLine; }

        void expectThreshold (float expected)
        {
            // The 0.006 tolerance covers both sliders and the parameter, which must agree after
            // every gesture.
            EXPECT_NEAR (captioned.getValue(), expected, 0.006);
            EXPECT_NEAR (meterLine.getValue(), expected, 0.006);
            EXPECT_NEAR (host.valueOf (threshold), expected, 0.006f);
        }

        ParameterHost host;
        ThresholdSlider captioned { host.state(), threshold, true };
        ThresholdSlider meterLine { host.state(), threshold, false };
        ControlStage stage { 460, 260 };
        std::unique_ptr<TestWindow> window;
    };

    struct ClickCase
    {
        const char* name;
        bool showLabel;
        juce::Point<float> at;
        float threshold;
    };

    // Captioned: the travel runs from row 8 (0 dB) to row 164 (-40 dB); bare: from 0 to 144.
    const ClickCase clickCases[] {
        { "CaptionedAQuarterDown", true, { 40.0f, 47.0f }, -10.0f },
        { "CaptionedHalfwayOnThePill", true, { 172.0f, 86.0f }, -20.0f },
        { "CaptionedAboveTheTravelTakesTheTop", true, { 300.0f, 1.0f }, 0.0f },
        { "CaptionedBelowTheTravelTakesTheBottom", true, { 300.0f, 171.0f }, -40.0f },
        { "BareAQuarterDown", false, { 3.0f, 36.0f }, -10.0f },
        { "BareThreeQuartersDown", false, { 3.0f, 108.0f }, -30.0f },
        { "BareOnItsLastRow", false, { 3.0f, 143.0f }, -39.72f },
    };

    class ThresholdSliderClick : public ThresholdSliderInteraction, public ::testing::WithParamInterface<ClickCase>
    {
    };
} // namespace

TEST_P (ThresholdSliderClick, SetsTheThresholdFromThePointer)
{
    const auto& param = GetParam();

    window->click (window->toWindow (sliderNamed (param.showLabel), param.at));

    expectThreshold (param.threshold);
}

INSTANTIATE_TEST_SUITE_P (TableOfClicks, ThresholdSliderClick, ::testing::ValuesIn (clickCases), CaseName {});

TEST_F (ThresholdSliderInteraction, ADragFollowsThePointerWithOrWithoutCtrl)
{
    // The drag runs once plainly and once with Ctrl held, and both runs must give the same values.
    for (auto keys : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) })
    {
        // A pause so this press is not taken as a double-click with the previous one.
        window->wait (500);
        window->press (window->toWindow (captioned, { 60.0f, 47.0f }), keys);
        expectThreshold (-10.0f);

        // Row 125 is (125 − 8) / 156 = three quarters of the captioned travel, which gives −30 dB.
        window->dragTo (window->toWindow (captioned, { 90.0f, 125.0f }), keys);
        expectThreshold (-30.0f);

        // Row 230 is below the slider's 172 rows, so the value is held at the bottom, −40 dB.
        window->dragTo (window->toWindow (captioned, { 90.0f, 230.0f }), keys);
        expectThreshold (-40.0f);

        window->release (window->toWindow (captioned, { 90.0f, 230.0f }), keys);
    }
}

TEST_F (ThresholdSliderInteraction, DoubleClickAndAltClickReturnToTheDefault)
{
    // A double-click on the bare line resets the shared parameter to its default of 0 dB, and the
    // captioned line follows it.
    window->doubleClick (window->toWindow (meterLine, { 3.0f, 100.0f }));
    expectThreshold (0.0f);

    host.set (threshold, -25.0f);
    // The pause keeps the alt-click from joining the earlier double-click, so the reset here comes
    // from the alt modifier alone.
    window->wait (500);
    window->click (window->toWindow (captioned, { 40.0f, 120.0f }), juce::ModifierKeys::altModifier);
    expectThreshold (0.0f);
}

} // namespace kelvo::test
