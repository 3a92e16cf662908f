// The level meter: how far its bars stand below full scale after each paint, and where each
// style puts its bars and colours, read off painted images.

#include "EditorFixture.h"
#include "editor/VUMeter.h"
#include "gui/ImageProbe.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kelvo::test
{
namespace
{
    constexpr juce::uint32 track = 0xFF2E303C;
    constexpr juce::uint32 white = 0xFFFFFFFF;
    constexpr juce::uint32 green = 0xFF008000;
    constexpr juce::uint32 yellow = 0xFFFFFF00;
    constexpr juce::uint32 red = 0xFFFF0000;

    /** A meter of one style on two levels it reads. */
    struct MeterFixture
    {
        MeterFixture (bool flatStyle, int width, int height) : meter (left, right, flatStyle)
        {
            meter.setBounds (0, 0, width, height);
        }

        juce::Image paintWith (float leftLevel, float rightLevel)
        {
            left = leftLevel;
            right = rightLevel;
            return paintToImage (meter);
        }

        juce::Atomic<float> left { 0.0f };
        juce::Atomic<float> right { 0.0f };
        VUMeter meter;
    };

    /** The depth of a flat bar in dB, from the white cover of one column of a meter 100 px
        high (1 px per dB): each row counts by how far it has turned from track to white, so a
        top edge between rows is read to a fraction of a pixel. */
    float flatBarDepth (const juce::Image& image, int column)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto trackRed = static_cast<float> (juce::Colour (track).getRed());
        auto whiteRows = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            whiteRows += (static_cast<float> (pixels.getPixelColour (column, y).getRed()) - trackRed) / (255.0f - trackRed);

        return static_cast<float> (image.getHeight()) - whiteRows;
    }

    struct SmoothingCase
    {
        const char* name;
        std::vector<float> levels; // one per paint
        std::vector<float> depths; // shown after each paint
    };

    const float notANumber = std::numeric_limits<float>::quiet_NaN();

    // The meter starts full (depth 0); silence eases it down to empty (depth 100).
    const std::vector<float> fiveSilentPaints { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const std::vector<float> fromFullToEmpty { 20.0f, 40.0f, 60.0f, 80.0f, 100.0f };

    std::vector<SmoothingCase> smoothingCases()
    {
        return {
            { "minus 20 dB from an empty bar",
              { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f },
              { 20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 84.0f, 68.0f, 52.0f, 36.0f, 20.0f, 20.0f } },
            // +6 dB settles the easing at -6 while the bar shows full, so the fall starts there.
            { "plus 6 dB then minus 20 dB",
              { 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f },
              { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 4.4f, 9.6f, 14.8f, 20.0f } },
            { "a level between whole decibels shows the nearest", // -20.6 dB
              { 0.0933f, 0.0933f, 0.0933f, 0.0933f, 0.0933f },
              { 4.2f, 8.4f, 12.6f, 16.8f, 21.0f } },
            { "full scale keeps a full bar", { 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f } },
            { "silence empties the bar", fiveSilentPaints, fromFullToEmpty },
            { "not a number reads as silence", { notANumber, notANumber, notANumber, notANumber, notANumber }, fromFullToEmpty },
            { "a negative level reads as silence", { -0.5f, -0.5f, -0.5f, -0.5f, -0.5f }, fromFullToEmpty },
            // Each new target restarts a five-step ramp from where the bar stands.
            { "a target changing every paint", { 0.1f, 0.01f, 0.001f }, { 4.0f, 11.2f, 20.96f } },
        };
    }
} // namespace

TEST (VUMeter, EachBarEasesTowardsItsLevelOverFivePaints)
{
    for (const auto& row : smoothingCases())
    {
        for (const auto drivenIsLeft : { true, false })
        {
            SCOPED_TRACE (testing::Message() << row.name << (drivenIsLeft ? ", left bar" : ", right bar"));
            MeterFixture fixture (true, 10, 100);

            for (size_t paint = 0; paint < row.levels.size(); ++paint)
            {
                const auto driven = row.levels[paint];
                const auto image = drivenIsLeft ? fixture.paintWith (driven, 0.0f) : fixture.paintWith (0.0f, driven);
                const auto otherDepth = fromFullToEmpty[std::min (paint, fromFullToEmpty.size() - 1)];

                EXPECT_NEAR (flatBarDepth (image, drivenIsLeft ? 1 : 8), row.depths[paint], 0.02f) << "paint " << paint + 1;
                EXPECT_NEAR (flatBarDepth (image, drivenIsLeft ? 8 : 1), otherDepth, 0.02f) << "paint " << paint + 1;
            }
        }
    }
}

TEST (VUMeter, FlatBarsAreFourTenthsWideOverDarkTracks)
{
    MeterFixture fixture (true, 18, 144);
    const auto full = fixture.paintWith (1.0f, 1.0f);

    // Bars 7.2 px wide at x 0 and x 10.8, over the whole height; the middle stays unpainted.
    EXPECT_EQ (countPixels (full, { 0, 0, 7, 144 }, juce::Colour (white)), 7 * 144);
    EXPECT_EQ (countPixels (full, { 11, 0, 7, 144 }, juce::Colour (white)), 7 * 144);
    EXPECT_EQ (countPixels (full, { 8, 0, 2, 144 }, juce::Colours::transparentBlack), 2 * 144);

    for (const auto partlyCovered : { 7, 10 })
    {
        const auto alpha = full.getPixelAt (partlyCovered, 70).getAlpha();
        EXPECT_GT (alpha, 0) << "column " << partlyCovered;
        EXPECT_LT (alpha, 255) << "column " << partlyCovered;
    }

    for (int paint = 0; paint < 5; ++paint)
        fixture.paintWith (0.0f, 0.0f);

    const auto silent = fixture.paintWith (0.0f, 0.0f);
    EXPECT_EQ (countPixels (silent, { 0, 0, 7, 144 }, juce::Colour (track)), 7 * 144);
    EXPECT_EQ (countPixels (silent, { 11, 0, 7, 144 }, juce::Colour (track)), 7 * 144);
    EXPECT_EQ (countPixels (silent, silent.getBounds(), juce::Colour (white), 40), 0);
}

TEST (VUMeter, FlatBarTopStandsAtItsDepthOfTheHeight)
{
    MeterFixture fixture (true, 18, 144);

    for (int paint = 0; paint < 5; ++paint)
        fixture.paintWith (0.1f, 0.1f);

    // -20 dB: the top at 20 % of 144 px, y 28.8.
    const auto image = fixture.paintWith (0.1f, 0.1f);

    for (const auto column : { 3, 14 })
    {
        EXPECT_EQ (countPixels (image, { column, 0, 1, 28 }, juce::Colour (track)), 28) << "column " << column;
        EXPECT_EQ (countPixels (image, { column, 29, 1, 115 }, juce::Colour (white)), 115) << "column " << column;
    }
}

TEST (VUMeter, GradientBarsRunFromGreenThroughYellowToRedAtTheTop)
{
    // The main input meter's size: bars 2.52 px wide at x 0 and x 15.48; yellow at y 61.75, red
    // from y 30.875; the red pass only paints rows 0 to 60.
    MeterFixture fixture (false, 18, 247);
    const auto image = fixture.paintWith (1.0f, 1.0f);

    struct RowColour
    {
        int row;
        juce::Colour colour;
    };

    const RowColour rows[] = {
        { 244, juce::Colour (3, 130, 0) }, // all but green; the rounded corners lie below
        { 150, juce::Colour (133, 194, 0) }, // halfway from green to yellow
        { 100, juce::Colour (202, 229, 0) },
        { 61, juce::Colour (yellow) },       // first pass, already past its end
        { 46, juce::Colour (255, 129, 0) },  // the red pass, halfway from yellow to red
        { 30, juce::Colour (red) },
        { 10, juce::Colour (red) },
    };

    for (const auto& expected : rows)
        for (const auto column : { 1, 16, 17 })
            EXPECT_PRED3 (coloursMatch, image.getPixelAt (column, expected.row), expected.colour, 3)
                << "row " << expected.row << ", column " << column;

    // Without the clip the red pass would have painted the rows below as yellow.
    EXPECT_EQ (countPixels (image, { 1, 64, 1, 183 }, juce::Colour (yellow), 3), 0);

    // Each bar covers 0.52 of its outer column; between the bars nothing is painted.
    EXPECT_NEAR (image.getPixelAt (2, 150).getAlpha(), 133, 4);
    EXPECT_NEAR (image.getPixelAt (15, 150).getAlpha(), 133, 4);
    EXPECT_EQ (countPixels (image, { 3, 0, 12, 247 }, juce::Colours::transparentBlack), 12 * 247);
}

TEST (VUMeter, SilentGradientMeterPaintsNothing)
{
    MeterFixture fixture (false, 18, 247);

    for (int paint = 0; paint < 5; ++paint)
        fixture.paintWith (0.0f, 0.0f);

    const auto image = fixture.paintWith (0.0f, 0.0f);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::transparentBlack), 18 * 247);
}

namespace
{
    /** The main panel as the window paints it, its two meters fed one level. */
    class MainMeterScale : public OpenEditor
    {
    protected:
        /** Enough paints for the meters' easing to arrive at the level from anywhere. */
        juce::Image paintPanelWith (float decibels)
        {
            const auto level = juce::Decibels::decibelsToGain (decibels, -100.0f);

            for (auto* atomic : { &processor.inputLevelLeft, &processor.inputLevelRight, &processor.outputLevelLeft,
                                  &processor.outputLevelRight })
                *atomic = level;

            juce::Image image;

            for (int paint = 0; paint < 6; ++paint)
                image = paintToImage (editor->mainPanel);

            return image;
        }
    };

    /** Where the top edge of a bar lies in `column`, to a fraction of a row: the first row the
        bar covers counts by how much of the bar's colour it has taken on, measured against the
        row below it. -1 when no bar shows. */
    float barTop (const juce::Image& withBar, const juce::Image& withoutBar, int column)
    {
        const auto differenceAt = [&] (int y)
        { return static_cast<float> (channelDistance (withBar.getPixelAt (column, y), withoutBar.getPixelAt (column, y))); };

        for (int y = 0; y + 1 < withBar.getHeight(); ++y)
        {
            const auto below = differenceAt (y + 1);
            const auto covered = below > 0.0f ? differenceAt (y) / below : 0.0f;

            if (below > 60.0f && covered > 0.05f)
                return static_cast<float> (y) + 1.0f - juce::jmin (1.0f, covered);
        }

        return -1.0f;
    }

    /** The middle of a mark drawn across `column` near row `around`: the centre of the light the
        brightest rows there add to the darkest, in rows from the top edge. -1 when nothing stands
        out as a mark does. */
    float markCentre (const juce::Image& image, int column, float around)
    {
        const auto brightness = [&] (int y)
        {
            const auto pixel = image.getPixelAt (column, y);
            return static_cast<float> (pixel.getRed() + pixel.getGreen() + pixel.getBlue());
        };

        const auto first = juce::jmax (0, juce::roundToInt (around) - 4);
        const auto last = juce::jmin (image.getHeight() - 1, juce::roundToInt (around) + 4);
        auto darkest = std::numeric_limits<float>::max();
        auto brightest = 0.0f;

        for (int y = first; y <= last; ++y)
        {
            darkest = juce::jmin (darkest, brightness (y));
            brightest = juce::jmax (brightest, brightness (y));
        }

        if (brightest - darkest < 40.0f)
            return -1.0f;

        auto light = 0.0f;
        auto moment = 0.0f;

        for (int y = first; y <= last; ++y)
        {
            // Only the mark's own rows, not the slow shading of the panel around it.
            const auto added = brightness (y) - darkest;

            if (added < 0.2f * (brightest - darkest))
                continue;

            light += added;
            moment += added * (static_cast<float> (y) + 0.5f);
        }

        return moment / light;
    }
} // namespace

// The panel pictures carry a scale beside each main meter. The two meters differ in height, so
// each side's marks must follow its own meter: a mark stands where that meter's bar reaches for
// its level, read off the painted panel (the picture stretched over it, the meters in front).
TEST_F (MainMeterScale, EachSidesMarksStandWhereItsBarsReach)
{
    // Marks lie about 10 px outside each meter, beside the bar nearest to them.
    constexpr int markDistance = 10;
    const auto inputMeter = editor->mainPanel.inputMeter->getBounds();
    const auto outputMeter = editor->mainPanel.outputMeter->getBounds();

    struct Side
    {
        const char* name;
        int barColumn;
        int markColumn;
    };

    const Side sides[] { { "input", inputMeter.getX() + 1, inputMeter.getX() - markDistance },
                         { "output", outputMeter.getRight() - 2, outputMeter.getRight() + markDistance - 1 } };

    const auto withoutBars = paintPanelWith (-100.0f);

    for (auto decibels : { 0.0f, -6.0f, -12.0f, -18.0f, -24.0f, -36.0f, -48.0f, -60.0f, -80.0f })
    {
        const auto withBars = paintPanelWith (decibels);

        for (const auto& side : sides)
        {
            const auto top = barTop (withBars, withoutBars, side.barColumn);
            ASSERT_GE (top, 0.0f) << side.name << " bar at " << decibels << " dB";

            const auto mark = markCentre (withoutBars, side.markColumn, top);
            ASSERT_GE (mark, 0.0f) << "no " << side.name << " mark near the bar top at " << decibels << " dB";
            EXPECT_NEAR (mark, top, 1.0f) << side.name << " at " << decibels << " dB, in main-panel rows";
        }
    }
}

} // namespace kelvo::test
