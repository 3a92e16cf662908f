// The pop-up fader: its bar, outline and thumb at the one size it is shown at, and its bond to
// the parameter.

#include "ParameterReading.h"
#include "controls/HorizontalSlider.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

namespace kelvo::test
{
namespace
{
    constexpr auto knee = "stereoKnee"; // 0 to 9, linear
    constexpr int sliderWidth = 100;
    constexpr int sliderHeight = 11;
    constexpr float travel = sliderWidth - HorizontalSlider::HorizontalSliderLookAndFeel::thumbRoom;

    const juce::Colour thumbFace { 237, 237, 237 };

    juce::Colour barColourAt (int x)
    {
        const auto proportion = (static_cast<float> (x) + 0.5f) / travel;
        return juce::Colour (HorizontalSlider::HorizontalSliderLookAndFeel::barStartColour)
            .interpolatedWith (juce::Colours::white, proportion);
    }

    bool isClear (juce::Colour pixel) { return pixel.getAlpha() == 0; }

    bool isOutline (juce::Colour pixel)
    {
        return pixel.getAlpha() > 180 && juce::jmax (pixel.getRed(), pixel.getGreen(), pixel.getBlue()) < 60;
    }

    struct RenderCase
    {
        float knee;
        float thumbLeft; // the value's position along the 85 px travel
    };

    void PrintTo (const RenderCase& c, std::ostream* os) { *os << "knee " << c.knee; }

    class HorizontalSliderRendering : public ::testing::TestWithParam<RenderCase>
    {
    protected:
        PluginProcessor processor;
        HorizontalSlider slider { processor.getState(), knee };
    };
} // namespace

TEST_P (HorizontalSliderRendering, BarOutlineAndThumbFollowTheValue)
{
    const auto [value, thumbLeft] = GetParam();
    setParameterValue (processor, knee, value);
    slider.setBounds (0, 0, sliderWidth, sliderHeight);
    const auto image = paintToImage (slider);

    // The thumb is an 11 x 11 square from the value's position; its face is light grey.
    const auto thumbStart = static_cast<int> (std::floor (thumbLeft));
    const auto thumbEnd = static_cast<int> (std::ceil (thumbLeft + sliderHeight));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (static_cast<int> (thumbLeft + 5.5f), 5), thumbFace, 8))
        << ::testing::PrintToString (image.getPixelAt (static_cast<int> (thumbLeft + 5.5f), 5));

    // Left of the thumb the bar's gradient fills rows 5 and 6, under the outline's top edge in row 4.
    for (int x = 2; x < thumbStart; ++x)
    {
        EXPECT_TRUE (coloursMatch (image.getPixelAt (x, 5), barColourAt (x), 6)) << "x " << x << " " << ::testing::PrintToString (image.getPixelAt (x, 5));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (x, 6), barColourAt (x), 6)) << "x " << x;
        EXPECT_TRUE (isOutline (image.getPixelAt (x, 4))) << "x " << x << " " << ::testing::PrintToString (image.getPixelAt (x, 4));
        EXPECT_TRUE (isClear (image.getPixelAt (x, 1))) << "x " << x;
        EXPECT_TRUE (isClear (image.getPixelAt (x, 10))) << "x " << x;
    }

    // Right of the thumb only the empty outline: no bar inside it, nothing above or below.
    for (int x = thumbEnd + 1; x < 93; ++x)
    {
        EXPECT_TRUE (isClear (image.getPixelAt (x, 5))) << "x " << x << " " << ::testing::PrintToString (image.getPixelAt (x, 5));
        EXPECT_TRUE (isClear (image.getPixelAt (x, 6))) << "x " << x;
        EXPECT_TRUE (isOutline (image.getPixelAt (x, 4))) << "x " << x << " " << ::testing::PrintToString (image.getPixelAt (x, 4));
        EXPECT_TRUE (isClear (image.getPixelAt (x, 1))) << "x " << x;
        EXPECT_TRUE (isClear (image.getPixelAt (x, 10))) << "x " << x;
    }

    // The outline is 95 px long whatever the value: its right edge straddles x 95, the last
    // four columns stay empty.
    EXPECT_GT (image.getPixelAt (95, 6).getAlpha(), 80);

    for (int x = juce::jmax (96, thumbEnd); x < sliderWidth; ++x)
        for (int y = 0; y < sliderHeight; ++y)
            EXPECT_TRUE (isClear (image.getPixelAt (x, y))) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P (MinimumMiddleMaximum, HorizontalSliderRendering,
                          ::testing::Values (RenderCase { 0.0f, 0.0f },
                                             RenderCase { 4.5f, 42.5f },
                                             RenderCase { 9.0f, 85.0f }));

TEST (HorizontalSlider, AClickSetsTheValueFromThePointerAndTheSliderFollowsTheParameter)
{
    PluginProcessor processor;
    HorizontalSlider slider (processor.getState(), knee);
    slider.setBounds (0, 0, sliderWidth, sliderHeight);
    TestWindow window (slider, { 0, 0, 200, 40 });

    // The travel is the left 85 px: a click at 34 px is 40 % of the range.
    window.click (window.toWindow (slider, { 34.0f, 5.0f }));
    EXPECT_NEAR (valueOf (processor, knee), 3.6f, 1.0e-4f);

    window.click (window.toWindow (slider, { 98.0f, 5.0f }));
    EXPECT_FLOAT_EQ (valueOf (processor, knee), 9.0f);

    setParameterValue (processor, knee, 2.25f);
    window.settle();
    EXPECT_DOUBLE_EQ (slider.getValue(), 2.25);
}

} // namespace kelvo::test
