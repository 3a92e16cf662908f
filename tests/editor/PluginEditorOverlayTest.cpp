// What the window writes and draws over its children: gain values, the gain-reduction strip,
// captions and the values of the shown panel, and nothing of it while a dialog is open.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "gui/ImageProbe.h"

namespace kelvo::test
{
namespace
{
    // Colours of the strip's empty area, the strip fill (also used for the mode name), captions,
    // panel values and the values under the knobs.
    const juce::Colour stripBackground { 0xff2e303c };
    const juce::Colour stripFill { 0xfffa9673 };
    const juce::Colour caption { 0xfff5f5f5 };
    const juce::Colour value { 0xfff96565 };
    const juce::Colour knobValue { 0xffd2d2d2 };

    /** The window painted as it would be without its own painting over the children. */
    juce::Image paintChildrenOnly (juce::Component& window)
    {
        // The last argument clears the image, so anything not painted stays transparent.
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (image);
        window.paint (g);

        for (auto* child : window.getChildren())
        {
            // Hidden children, such as closed dialogs, are skipped as a real paint skips them.
            if (! child->isVisible())
                continue;

            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (child->getBounds());
            g.setOrigin (child->getPosition());
            child->paintEntireComponent (g, true);
        }

        return image;
    }

    /** The bounds of the pixels of `area` where the first image shows text of `colour` over the
        second: anti-aliased text of colour C with coverage a turns a background pixel B into
        B + a (C - B), so the change is a positive multiple of (C - B). Text of another colour
        changes the pixel in another direction and is not counted. */
    juce::Rectangle<int> boundsOfTextAdded (const juce::Image& with, const juce::Image& without, juce::Rectangle<int> area, juce::Colour colour)
    {
        juce::Rectangle<int> found;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto after = with.getPixelAt (x, y);
                const auto before = without.getPixelAt (x, y);
                const float change[] = { (float) (after.getRed() - before.getRed()), (float) (after.getGreen() - before.getGreen()), (float) (after.getBlue() - before.getBlue()) };
                const float towards[] = { (float) (colour.getRed() - before.getRed()), (float) (colour.getGreen() - before.getGreen()), (float) (colour.getBlue() - before.getBlue()) };

                const auto dot = change[0] * towards[0] + change[1] * towards[1] + change[2] * towards[2];
                const auto towardsSquared = towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2];

                // When the colour lies within 20 levels of the background, no direction can be
                // told from rounding, so the pixel is skipped.
                if (towardsSquared < 400.0f)
                    continue;

                const auto coverage = dot / towardsSquared;
                auto residualSquared = 0.0f, changeSquared = 0.0f;

                for (int c = 0; c < 3; ++c)
                {
                    const auto off = change[c] - coverage * towards[c];
                    residualSquared += off * off;
                    changeSquared += change[c] * change[c];
                }

                // Coverage above 0.15 drops faint edge pixels. A residual under 4 % of the squared
                // change keeps only changes that point along colour minus background.
                if (coverage > 0.15f && residualSquared < 0.04f * changeSquared)
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });
            }

        return found;
    }

    struct PaintedText
    {
        const char* what;
        juce::Rectangle<int> box;
        juce::Colour colour;
    };

    std::ostream& operator<< (std::ostream& os, const PaintedText& text) { return os << text.what; }

    // At the window's fixed size, with the default settings of a new processor.
    const PaintedText paintedTexts[] = {
        { "input gain value", { 54, 336, 62, 15 }, juce::Colours::white },
        { "output gain value", { 1138, 336, 62, 15 }, juce::Colours::white },
        { "Curve", { 535, 262, 35, 22 }, caption },
        { "Thresh", { 386, 88, 62, 2 }, caption },
        { "GR", { 558, 88, 62, 2 }, caption },
        { "Compression:", { 600, 86, 125, 2 }, caption },
        { "Knee:", { 869, 270, 62, 2 }, caption },
        { "Compression Ratio:", { 416, 317, 150, 2 }, caption },
        { "Auto Makeup:", { 688, 317, 113, 2 }, caption },
        { "Sidechain:", { 831, 317, 113, 2 }, caption },
        { "Out:", { 881, 86, 62, 2 }, caption },
        { "ratio value", { 462, 317, 188, 2 }, value },
        { "threshold value", { 382, 101, 62, 2 }, value },
        { "output gain in dB", { 912, 86, 62, 2 }, value },
        { "mode name", { 675, 86, 125, 2 }, stripFill },
        { "auto make-up state", { 712, 317, 188, 2 }, value },
        { "threshold under its knob", { 151, 178, 62, 4 }, knobValue },
        { "make-up under its knob", { 152, 309, 62, 4 }, knobValue },
    };

    class PaintedOverChildren : public OpenEditor, public ::testing::WithParamInterface<PaintedText> {};

    /** The box widened to where 11-pixel glyphs centred on it reach. */
    juce::Rectangle<int> glyphArea (juce::Rectangle<int> box)
    {
        const auto middle = box.getCentreY();
        return { box.getX(), middle - 7, box.getWidth(), 14 };
    }

    // Counts the fill colour down the strip's centre column, which gives the filled height in
    // rows.
    int heightOfStripFill (PluginEditor& editor)
    {
        const auto image = paintToImage (editor);
        const auto strip = editor.getGainReductionStripArea();
        return countPixels (image, { strip.getCentreX(), strip.getY(), 1, strip.getHeight() }, stripFill, 1);
    }
} // namespace

// Only the vertical centre is checked, within 3 px; the width depends on the text, which this
// table does not fix.
TEST_P (PaintedOverChildren, WritesEachTextInItsBoxAndColour)
{
    const auto& text = GetParam();
    const auto with = paintToImage (*editor);
    const auto without = paintChildrenOnly (*editor);

    const auto added = boundsOfTextAdded (with, without, glyphArea (text.box), text.colour);

    ASSERT_FALSE (added.isEmpty()) << "nothing written at " << text.box.toString();
    EXPECT_NEAR (added.getCentreY(), text.box.getCentreY(), 3);
}

INSTANTIATE_TEST_SUITE_P (Editor, PaintedOverChildren, ::testing::ValuesIn (paintedTexts));

// The gain reduction is set to -50 dB, so an overlay painted over the open dialog would also show
// a filled strip.
TEST_F (OpenEditor, PaintsNothingOverADialog)
{
    for (auto* dialog : { static_cast<juce::Component*> (editor->savePresetOverlay.get()),
                          static_cast<juce::Component*> (editor->deleteOverlay.get()) })
    {
        dialog->setVisible (true);
        dialog->toFront (false);
        processor.gainReductionDb = -50.0f;

        const auto with = paintToImage (*editor);
        const auto without = paintChildrenOnly (*editor);

        for (const auto& text : paintedTexts)
            EXPECT_TRUE (boundsOfTextAdded (with, without, glyphArea (text.box), text.colour).isEmpty()) << text.what;

        EXPECT_EQ (countPixels (with, editor->getGainReductionStripArea(), stripFill, 1), 0);
        // Each dialog is hidden again, so the next one is tested alone.
        dialog->setVisible (false);
    }
}

// The expected rows match 143 rows for 100 dB, rounded: -20 dB gives 28.6, so 29, and -50 dB gives
// 71.5, so 72. No reduction or a positive value fills nothing.
TEST_F (OpenEditor, FillsTheStripDownFromItsTopByTheGainReduction)
{
    const struct
    {
        float decibels;
        int rows;
    } cases[] = { { -1.0f, 1 }, { -6.0f, 9 }, { -10.0f, 14 }, { -20.0f, 29 }, { -50.0f, 72 }, { -100.0f, 143 }, { 0.0f, 0 }, { 1.0f, 0 } };

    for (const auto& c : cases)
    {
        processor.gainReductionDb = c.decibels;
        EXPECT_EQ (heightOfStripFill (*editor), c.rows) << c.decibels << " dB";
    }

    // At 0 dB every pixel of the strip shows the empty background.
    processor.gainReductionDb = 0.0f;
    const auto image = paintToImage (*editor);
    const auto strip = editor->getGainReductionStripArea();
    EXPECT_EQ (countPixels (image, strip, stripBackground, 1), strip.getWidth() * strip.getHeight());
}

// The gain is written in decibels: 4 gives 20·log10(4) = 12.04. Zero, negative and very small
// gains, such as 1e-6 at -120 dB, all show -100.00 dB.
TEST (OutputGainText, WritesDecibelsWithTwoDecimals)
{
    const struct
    {
        float gain;
        const char* text;
    } cases[] = { { 1.0f, "0.00 dB" }, { 4.0f, "12.04 dB" }, { 0.5f, "-6.02 dB" }, { 0.0f, "-100.00 dB" },
                  { -1.0f, "-100.00 dB" }, { 1.0e-6f, "-100.00 dB" } };

    for (const auto& c : cases)
        EXPECT_EQ (PluginEditor::outputGainText (c.gain), c.text) << c.gain;
}

// The threshold texts differ in width between the two panels, so the measured width shows which
// panel's value is written.
TEST_F (OpenEditor, WritesTheValuesOfTheShownPanel)
{
    // A wider text in the mid panel than in the stereo one: the box follows the switches.
    setParameterValue (processor, "midThreshold", -33.3f);
    setParameterValue (processor, "stereoThreshold", -4.0f);
    setParameterValue (processor, "midAutoGain", 1.0f);
    runPendingMessages();

    const auto widthOfText = [this] (juce::Rectangle<int> box, juce::Colour colour) {
        const auto with = paintToImage (*editor);
        const auto without = paintChildrenOnly (*editor);
        return boundsOfTextAdded (with, without, glyphArea (box), colour).getWidth();
    };
    const auto valueWidth = [&] { return widthOfText ({ 382, 101, 62, 2 }, value); };
    const auto modeNameWidth = [&] { return widthOfText ({ 675, 86, 125, 2 }, stripFill); };

    const auto stereoWidth = valueWidth();
    const auto stereoNameWidth = modeNameWidth();

    setParameterValue (processor, "midSideMode", 1.0f);
    runPendingMessages();

    // Each measured width must be within 3 px of the 11-px font's width for the expected text,
    // written with two decimals.
    const juce::Font font (11.0f);
    EXPECT_NEAR (valueWidth(), font.getStringWidthFloat ("-33.30"), 3.0f);
    EXPECT_NEAR (stereoWidth, font.getStringWidthFloat ("-4.00"), 3.0f);
    EXPECT_NEAR (modeNameWidth(), font.getStringWidthFloat ("Mid"), 3.0f);
    EXPECT_NEAR (stereoNameWidth, font.getStringWidthFloat ("Stereo"), 3.0f);
}

} // namespace kelvo::test
