// The preset bar's look: its list box open and closed, the list's rows, and the dialogs' buttons
// and name field, probed in painted images.

#include "PresetBarFixture.h"

#include "gui/ImageProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace kelvo::test
{
namespace
{
    // Colours the look-and-feel is expected to paint, written out here rather than read from it,
    // so a change of colour there needs the same change here.
    const juce::Colour listBackground { 69, 76, 88 };
    const juce::Colour plainText { 209, 212, 220 };
    const juce::Colour highlightBackground { 120, 193, 221 };
    const juce::Colour closedFill { 20, 22, 26 };
    const juce::Colour okFill { 60, 100, 170 };
    const juce::Colour outline { 25, 25, 25 };
    const juce::Colour openArrow { 203, 206, 215 };
    const juce::Colour closedArrow { 240, 240, 240 };

    // Sum of the three channels, 0 to 765, used where a test checks only lighter or darker;
    // okFill, for example, gives 60 + 100 + 170 = 330.
    int brightness (juce::Colour colour)
    {
        return colour.getRed() + colour.getGreen() + colour.getBlue();
    }

    /** How the list box's arrow points, from where its pixels of that colour lie. */
    struct Arrow
    {
        // Pixels of the colour above and below the split: more in upperRows reads as pointing
        // down, more in lowerRows as pointing up.
        int upperRows = 0;
        int lowerRows = 0;
    };

    Arrow arrowIn (const juce::Image& box, juce::Colour colour)
    {
        const auto w = box.getWidth();
        const auto h = box.getHeight();
        // The band starts at 88 % of the width, is 8 % wide, and is split at 45 % of the height.
        // For the 188 x 27 box that is columns 165 to 179, with rows 0 to 11 above the split and
        // 12 to 26 below.
        const auto band = juce::Rectangle<int> (juce::roundToInt (0.88 * w), 0, juce::roundToInt (0.08 * w), h);
        const auto middle = juce::roundToInt (0.45 * h);

        return { countPixels (box, band.withBottom (middle), colour, 3), countPixels (box, band.withTop (middle), colour, 3) };
    }

    /** The separate marks that the list box's text leaves: the bounds of each group of touching
        pixels in which `withText` differs from `withoutText` (the text alone, whatever lies
        beneath it, the arrow included), left to right. Faint anti-aliasing at glyph edges is
        left out, so that neighbouring marks stay apart. */
    std::vector<juce::Rectangle<int>> inkMarks (const juce::Image& withText, const juce::Image& withoutText)
    {
        const auto w = withText.getWidth();
        const auto h = withText.getHeight();
        // Both images must be the same size, which is taken from withText alone. One flag per
        // pixel marks ink and one marks pixels already queued, indexed y * w + x.
        std::vector<bool> ink (static_cast<size_t> (w * h)), seen (ink.size());

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ink[static_cast<size_t> (y * w + x)] = ! coloursMatch (withText.getPixelAt (x, y), withoutText.getPixelAt (x, y), 40);

        std::vector<juce::Rectangle<int>> marks;

        // Each ink pixel not yet reached starts a new mark. The mark grows by a flood fill over
        // the eight neighbours, using a vector as a stack rather than recursion.
        for (int start = 0; start < w * h; ++start)
        {
            if (! ink[static_cast<size_t> (start)] || seen[static_cast<size_t> (start)])
                continue;

            juce::Rectangle<int> mark (start % w, start / w, 1, 1);
            std::vector<int> open { start };
            // Pixels are marked seen when pushed, not when popped, so each is pushed at most once.
            seen[static_cast<size_t> (start)] = true;

            while (! open.empty())
            {
                const auto here = open.back();
                open.pop_back();
                const auto x = here % w, y = here / w;
                mark = mark.getUnion ({ x, y, 1, 1 });

                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const auto nx = x + dx, ny = y + dy;
                        // This index is only read after the bounds checks pass, because && stops
                        // at the first false test.
                        const auto next = static_cast<size_t> (ny * w + nx);

                        if (nx >= 0 && nx < w && ny >= 0 && ny < h && ink[next] && ! seen[next])
                        {
                            seen[next] = true;
                            open.push_back (ny * w + nx);
                        }
                    }
            }

            marks.push_back (mark);
        }

        // Marks are ordered by left edge only; marks with the same x keep no fixed order among
        // themselves.
        std::sort (marks.begin(), marks.end(), [] (const auto& a, const auto& b) { return a.getX() < b.getX(); });
        return marks;
    }

    /** The row that most letters stand on: the commonest bottom edge of the marks taller than a dot. */
    int baselineOf (const std::vector<juce::Rectangle<int>>& marks, int dotSize)
    {
        // Counts marks per bottom edge; marks no taller than dotSize, such as the dots of an
        // ellipsis, are not counted.
        std::map<int, int> bottoms;

        for (const auto& mark : marks)
            if (mark.getHeight() > dotSize)
                ++bottoms[mark.getBottom()];

        // On a tie the smallest bottom wins, since the map iterates in key order and max_element
        // keeps the first maximum; bottoms 20, 20, 22, 22 give 20. With no mark taller than a dot
        // the result is -1, and then no dot can lie within 1 px of it.
        const auto commonest = std::max_element (bottoms.begin(), bottoms.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });
        return commonest != bottoms.end() ? commonest->first : -1;
    }

    /** True when the last three marks are the dots of an ellipsis: no larger than `dotSize` each
        way, evenly spaced, on the line the letters stand on. */
    bool endsInEllipsis (const std::vector<juce::Rectangle<int>>& marks, int dotSize)
    {
        // At least one mark must come before the three dots.
        if (marks.size() < 4)
            return false;

        const auto baseline = baselineOf (marks, dotSize);
        const auto dots = std::vector<juce::Rectangle<int>> (marks.end() - 3, marks.end());

        for (const auto& dot : dots)
            if (dot.getWidth() > dotSize || dot.getHeight() > dotSize || std::abs (dot.getBottom() - baseline) > 1)
                return false;

        // The two gaps between the dots' left edges may differ by at most 1 px: left edges 150,
        // 155, 161 pass; 150, 155, 162 fail.
        return std::abs ((dots[1].getX() - dots[0].getX()) - (dots[2].getX() - dots[1].getX())) <= 1;
    }
} // namespace

//==============================================================================
struct ItemCase
{
    // One row state for drawPopupMenuItem, with the fill and text colours it must show.
    const char* description;
    bool highlighted;
    bool ticked;
    bool active;
    juce::Colour background;
    juce::Colour text;
};

std::ostream& operator<< (std::ostream& os, const ItemCase& c)
{
    return os << c.description;
}

class PresetListRows : public ::testing::TestWithParam<ItemCase>
{
};

TEST_P (PresetListRows, FillTheRowAndWriteTheTextInTheirState)
{
    const auto& row = GetParam();
    PresetBoxLookAndFeel lookAndFeel;
    // 29 px tall like the list's standard item height; the image starts fully transparent, so any
    // matched pixel was painted.
    juce::Image image (juce::Image::ARGB, 200, 29, true);

    {
        juce::Graphics g (image);
        // In JUCE's argument order: not a separator, then active, highlighted, ticked, no submenu,
        // the text, no shortcut, no icon and no text colour override.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 29 }, false, row.active, row.highlighted, row.ticked, false,
                                       "Drum Bus", {}, nullptr, nullptr);
    }

    // Two points near opposite corners show that the fill covers the whole row.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (2, 2), row.background)) << image.getPixelAt (2, 2).toDisplayString (true);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (197, 26), row.background));
    // Text is sought in columns 20 to 179; the strip left of column 20 must hold none.
    EXPECT_GT (countPixelsNearer (image, { 20, 0, 160, 29 }, row.text, row.background), 20);
    EXPECT_EQ (countPixelsNearer (image, { 0, 0, 20, 29 }, row.text, row.background), 0) << "a tenth of the width is kept free";
}

// Ticking only turns the text white. Highlighting fills the row with highlightBackground and
// writes the text in the list colour, ticked or not. An inactive item is painted like an active
// one.
INSTANTIATE_TEST_SUITE_P (
    PresetBoxLookAndFeel, PresetListRows,
    ::testing::Values (ItemCase { "a plain item", false, false, true, listBackground, plainText },
                       ItemCase { "the ticked item", false, true, true, listBackground, juce::Colours::white },
                       ItemCase { "the highlighted item", true, false, true, highlightBackground, listBackground },
                       ItemCase { "a highlighted and ticked item", true, true, true, highlightBackground, listBackground },
                       ItemCase { "an inactive item looks like an active one", false, false, false, listBackground, plainText }));

TEST (PresetBoxLookAndFeel, ASeparatorIsAnEmptyStripOfTheListColour)
{
    PresetBoxLookAndFeel lookAndFeel;
    // A 9 px separator row: all 1800 pixels must be the list colour, so no line is drawn across
    // it.
    juce::Image image (juce::Image::ARGB, 200, 9, true);

    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, false, false, false, false, {}, {}, nullptr, nullptr);
    }

    EXPECT_EQ (countPixels (image, image.getBounds(), listBackground), 200 * 9);
}

//==============================================================================
struct ButtonCase
{
    const char* text;
    // Whether the OK fill is expected; the three spellings of OK show that the match ignores case,
    // and Cancel is a button without fill.
    bool filled;
};

std::ostream& operator<< (std::ostream& os, const ButtonCase& c)
{
    return os << c.text;
}

class PresetDialogButtons : public ::testing::TestWithParam<ButtonCase>
{
};

TEST_P (PresetDialogButtons, OkIsFilledWhateverItsCaseAndEveryButtonIsOutlined)
{
    PresetBoxLookAndFeel lookAndFeel;
    juce::TextButton button (GetParam().text);
    button.setLookAndFeel (&lookAndFeel);
    button.setBounds (0, 0, 188, 38);

    // Fill and outline must look the same in the normal, hover and pressed states.
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        const auto image = paintToImage (button);
        // (12, 19) lies inside the outline, halfway down the 38 px button.
        const auto inside = image.getPixelAt (12, 19);

        if (GetParam().filled)
            EXPECT_TRUE (coloursMatch (inside, okFill)) << "state " << state;
        else
            EXPECT_EQ (inside.getAlpha(), 0) << "state " << state;

        // The 1.5 px outline runs along the 1 px inset, over the fill where there is one.
        const auto edge = image.getPixelAt (1, 19);
        EXPECT_GT (edge.getAlpha(), 150);
        // On a filled button the edge pixel must be darker than okFill by over 150, that is below
        // 180. On an unfilled one it must be below outline's 75 + 40 = 115.
        EXPECT_LT (brightness (edge), GetParam().filled ? brightness (okFill) - 150 : brightness (outline) + 40);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    }

    button.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (PresetBoxLookAndFeel, PresetDialogButtons,
                          ::testing::Values (ButtonCase { "OK", true }, ButtonCase { "ok", true }, ButtonCase { "Ok", true },
                                             ButtonCase { "Cancel", false }));

TEST (PresetBoxLookAndFeel, TheNameFieldDrawsNeitherBackgroundNorOutline)
{
    PresetBoxLookAndFeel lookAndFeel;
    juce::TextEditor field;
    field.setLookAndFeel (&lookAndFeel);
    field.setBounds (0, 0, 200, 38);

    const auto image = paintToImage (field);
    // All 200 x 38 = 7600 pixels must stay transparent black.
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::transparentBlack, 0), 200 * 38);

    field.setLookAndFeel (nullptr);
}

//==============================================================================
struct LabelCase
{
    // Box height, and the label bounds and font height that the look-and-feel's
    // positionComboBoxText must give the label.
    int boxHeight;
    juce::Rectangle<int> labelBounds;
    float fontHeight;
};

std::ostream& operator<< (std::ostream& os, const LabelCase& c)
{
    return os << c.boxHeight << " px box";
}

class PresetListBoxText : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P (PresetListBoxText, StandsAboveTheBoxsMiddleAtHalfTheLabelsHeight)
{
    const auto& layout = GetParam();
    PresetBoxLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    // Setting the bounds resizes the box, which has its look-and-feel place the label.
    box.setBounds (0, 0, 200, layout.boxHeight);

    // The box's first child is its label; if it is not, the cast gives null and the assertion
    // fails.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), layout.labelBounds);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), layout.fontHeight);
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));

    box.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (PresetBoxLookAndFeel, PresetListBoxText,
                          ::testing::Values (LabelCase { 30, { 0, -3, 200, 33 }, 16.5f },
                                             LabelCase { 27, { 0, -2, 200, 29 }, 14.5f }));

TEST (PresetBoxLookAndFeel, TheListOpensAtTheSelectedItemInUpToElevenColumns)
{
    PresetBoxLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setBounds (0, 0, 188, 27);
    box.addItemList ({ "A", "B", "C" }, 1);
    box.setSelectedId (2, juce::dontSendNotification);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The options are read directly rather than by opening a list, so no window is needed.
    const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, *label);

    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 2);
    EXPECT_EQ (options.getMinimumWidth(), 188);
    // Up to 11 columns; items are 29 px tall, 2 px more than the 27 px box.
    EXPECT_EQ (options.getMaximumNumColumns(), 11);
    EXPECT_EQ (options.getStandardItemHeight(), 29);

    box.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (PresetBarTest, TheListBoxTurnsLighterAndItsArrowPointsUpWhileTheListIsOpen)
{
    openWindow();
    auto& box = bar().comboBox;

    const auto closed = paintToImage (box);
    EXPECT_TRUE (coloursMatch (closed.getPixelAt (10, 20), closedFill));
    // The closed and open arrows are told apart by colour; once the list is open, no closedArrow
    // pixel may remain anywhere.
    const auto down = arrowIn (closed, closedArrow);
    EXPECT_GT (down.upperRows, down.lowerRows) << "points down";

    // The outline darkens towards the top and lightens towards the bottom.
    EXPECT_LT (brightness (closed.getPixelAt (94, 0)), brightness (closedFill));
    // Row 26 is the bottom row of the 27 px box, and column 94 is the middle of its 188 px width.
    EXPECT_GT (brightness (closed.getPixelAt (94, 26)), brightness (closedFill));

    openList();
    const auto open = paintToImage (box);
    EXPECT_TRUE (coloursMatch (open.getPixelAt (10, 20), listBackground));
    const auto up = arrowIn (open, openArrow);
    EXPECT_LT (up.upperRows, up.lowerRows) << "points up";
    EXPECT_EQ (countPixels (open, open.getBounds(), closedArrow, 3), 0);

    closeListWithoutPick();
    EXPECT_TRUE (coloursMatch (paintToImage (box).getPixelAt (10, 20), closedFill));
}

TEST_F (PresetBarTest, TheOpenListShowsItsRowsOnTheListColour)
{
    // Names long enough for their text to count in the window's light face.
    addUserPreset ("Acoustic", -32.0f);
    openWindow();
    pick ("Easy Listening");
    openList();

    // The list is a window of its own, so it is painted separately from the bar.
    auto* list = openListWindow();
    const auto image = paintToImage (*list);

    // Opened, the list highlights the selected item; the other items are plain.
    for (auto* row : list->getChildren())
    {
        const auto area = row->getBounds();
        const auto title = row->getAccessibilityHandler() != nullptr ? row->getAccessibilityHandler()->getTitle() : juce::String();

        // Only the selected row and two plain rows are checked; other rows, headings and
        // separators go unchecked.
        if (title == "Easy Listening")
        {
            // Sampled 3 px in from the row's left edge at mid-height, inside the text-free tenth
            // of the row.
            EXPECT_TRUE (coloursMatch (image.getPixelAt (area.getX() + 3, area.getCentreY()), highlightBackground));
            EXPECT_GT (countPixelsNearer (image, area, listBackground, highlightBackground), 20);
        }
        else if (title == "Metal" || title == "Acoustic")
        {
            EXPECT_TRUE (coloursMatch (image.getPixelAt (area.getX() + 3, area.getCentreY()), listBackground)) << title;
            EXPECT_GT (countPixelsNearer (image, area, plainText, listBackground), 20) << title;
        }
    }
}

TEST_F (PresetBarTest, AListTallerThanTheScreenSpreadsOverColumns)
{
    // Names padded to two digits, "Preset 00" to "Preset 59", all with the same threshold.
    for (int i = 0; i < 60; ++i)
        addUserPreset ("Preset " + juce::String (i).paddedLeft ('0', 2), -30.0f);

    openWindow();
    openList();

    std::set<int> columns;

    // Rows in different columns have different x, so more than one distinct x means the list
    // wrapped; 78 rows of 29 px would need 2262 px in one column.
    for (auto* row : openListWindow()->getChildren())
        columns.insert (row->getX());

    EXPECT_GT (columns.size(), 1u);
    EXPECT_EQ (listedRows().size(), 2 + 60 + 2 + 14) << "headings and separators, user and factory presets";
}

//==============================================================================
/** The preset bar in its window with a user preset of the given name current, the list box
    painted with and without its text. */
class PresetListBoxName : public PresetBarTest
{
protected:
    // Loads the preset into the store before the window exists, so the box shows it from
    // construction. The text is then cleared without notification, which loads nothing. The two
    // paintings are compared to isolate the text's marks.
    void showCurrent (const juce::String& name)
    {
        addUserPreset (name, -30.0f);
        store().loadPreset ({ name, false });
        openWindow();
        // A failed ASSERT returns only from this helper; the test then goes on with whatever marks
        // holds.
        ASSERT_EQ (selectedText(), name);

        const auto withText = paintToImage (bar().comboBox);
        bar().comboBox.setText ({}, juce::dontSendNotification);
        marks = inkMarks (withText, paintToImage (bar().comboBox));
        ASSERT_FALSE (marks.empty());
    }

    /** Where the closed box's arrow begins. */
    int arrowLeftEdge() { return static_cast<int> (0.89f * static_cast<float> (bar().comboBox.getWidth())); }

    /** The font of the box's label, its first child; the cast throws, failing the test, when
        that child is not a label. */
    juce::Font textFont() { return dynamic_cast<juce::Label&> (*bar().comboBox.getChildComponent (0)).getFont(); }

    /** A full stop's mark is no larger than this either way at the box's font. */
    int dotSize() { return juce::roundToInt (textFont().getHeight() / 5.0f); }

    // Marks of the last showCurrent, left to right.
    std::vector<juce::Rectangle<int>> marks;
};

class LongPresetName : public PresetListBoxName,
                       public ::testing::WithParamInterface<const char*>
{
};

TEST_P (LongPresetName, EndsInAnEllipsisClearOfTheArrow)
{
    const juce::String name (GetParam());
    // Both names are 60 characters, set against the 188 px box.
    ASSERT_EQ (name.length(), 60);
    showCurrent (name);

    EXPECT_TRUE (endsInEllipsis (marks, dotSize())) << "the text ends in three dots";
    // For the 188 px box the arrow begins at 0.89 * 188 = 167.32, truncated to 167.
    EXPECT_LT (marks.back().getRight(), arrowLeftEdge()) << "no text under or beside the arrow";
}

// A sentence of mixed letters, and sixty capital H.
INSTANTIATE_TEST_SUITE_P (PresetBoxLookAndFeel, LongPresetName,
                          ::testing::Values ("Warm analogue bus glue for late night mixing session, take 2",
                                             "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"));

TEST_F (PresetListBoxName, ALongNameKeepsItsGlyphsFullWidth)
{
    showCurrent (juce::String::repeatedString ("H", 60));
    ASSERT_TRUE (endsInEllipsis (marks, dotSize()));

    // Each H is a mark of its own; they follow each other at the font's advance when nothing
    // is squeezed.
    const auto letters = std::vector<juce::Rectangle<int>> (marks.begin(), marks.end() - 3);
    // At least five letters keep the mean step from resting on one or two gaps.
    ASSERT_GE (letters.size(), 5u);

    // Mean step between the left edges of the first and last letters. For example, 10 letters from
    // x 20 to x 119 give 99 / 9 = 11, which must be within 0.5 px of the advance of "H".
    const auto pitch = static_cast<float> (letters.back().getX() - letters.front().getX()) / static_cast<float> (letters.size() - 1);
    EXPECT_NEAR (pitch, textFont().getStringWidthFloat ("H"), 0.5f);
}

TEST_F (PresetListBoxName, AShortNameStaysCentredOnTheBox)
{
    showCurrent ("Drums");
    EXPECT_FALSE (endsInEllipsis (marks, dotSize()));

    // The union of all marks spans the text from its first ink to its last.
    auto ink = marks.front();

    for (const auto& mark : marks)
        ink = ink.getUnion (mark);

    // The centre must be within 1.5 px of the box's middle, 94 for a 188 px box.
    EXPECT_NEAR (ink.toFloat().getCentreX(), static_cast<float> (bar().comboBox.getWidth()) / 2.0f, 1.5f);
}

} // namespace kelvo::test
