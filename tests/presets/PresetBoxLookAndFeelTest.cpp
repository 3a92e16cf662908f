// The preset bar's look: its list box open and closed, the list's rows, and the dialogs' buttons
// and name field, probed in painted images.

#include "PresetBarFixture.h"

#include "gui/ImageProbe.h"

#include <gtest/gtest.h>

#include <set>

namespace kelvo::test
{
namespace
{
    const juce::Colour listBackground { 69, 76, 88 };
    const juce::Colour plainText { 209, 212, 220 };
    const juce::Colour highlightBackground { 120, 193, 221 };
    const juce::Colour closedFill { 20, 22, 26 };
    const juce::Colour okFill { 60, 100, 170 };
    const juce::Colour outline { 25, 25, 25 };
    const juce::Colour openArrow { 203, 206, 215 };
    const juce::Colour closedArrow { 240, 240, 240 };

    int brightness (juce::Colour colour)
    {
        return colour.getRed() + colour.getGreen() + colour.getBlue();
    }

    /** How the list box's arrow points, from where its pixels of that colour lie. */
    struct Arrow
    {
        int upperRows = 0;
        int lowerRows = 0;
    };

    Arrow arrowIn (const juce::Image& box, juce::Colour colour)
    {
        const auto w = box.getWidth();
        const auto h = box.getHeight();
        const auto band = juce::Rectangle<int> (juce::roundToInt (0.88 * w), 0, juce::roundToInt (0.08 * w), h);
        const auto middle = juce::roundToInt (0.45 * h);

        return { countPixels (box, band.withBottom (middle), colour, 3), countPixels (box, band.withTop (middle), colour, 3) };
    }
} // namespace

//==============================================================================
struct ItemCase
{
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
    juce::Image image (juce::Image::ARGB, 200, 29, true);

    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 29 }, false, row.active, row.highlighted, row.ticked, false,
                                       "Drum Bus", {}, nullptr, nullptr);
    }

    EXPECT_TRUE (coloursMatch (image.getPixelAt (2, 2), row.background)) << image.getPixelAt (2, 2).toDisplayString (true);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (197, 26), row.background));
    EXPECT_GT (countPixelsNearer (image, { 20, 0, 160, 29 }, row.text, row.background), 20);
    EXPECT_EQ (countPixelsNearer (image, { 0, 0, 20, 29 }, row.text, row.background), 0) << "a tenth of the width is kept free";
}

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

    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        const auto image = paintToImage (button);
        const auto inside = image.getPixelAt (12, 19);

        if (GetParam().filled)
            EXPECT_TRUE (coloursMatch (inside, okFill)) << "state " << state;
        else
            EXPECT_EQ (inside.getAlpha(), 0) << "state " << state;

        // The 1.5 px outline runs along the 1 px inset, over the fill where there is one.
        const auto edge = image.getPixelAt (1, 19);
        EXPECT_GT (edge.getAlpha(), 150);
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
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::transparentBlack, 0), 200 * 38);

    field.setLookAndFeel (nullptr);
}

//==============================================================================
struct LabelCase
{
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
    box.setBounds (0, 0, 200, layout.boxHeight);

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
    const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, *label);

    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);
    EXPECT_EQ (options.getInitiallySelectedItemId(), 2);
    EXPECT_EQ (options.getMinimumWidth(), 188);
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
    const auto down = arrowIn (closed, closedArrow);
    EXPECT_GT (down.upperRows, down.lowerRows) << "points down";

    // The outline darkens towards the top and lightens towards the bottom.
    EXPECT_LT (brightness (closed.getPixelAt (94, 0)), brightness (closedFill));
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

    auto* list = openListWindow();
    const auto image = paintToImage (*list);

    // Opened, the list highlights the selected item; the other items are plain.
    for (auto* row : list->getChildren())
    {
        const auto area = row->getBounds();
        const auto title = row->getAccessibilityHandler() != nullptr ? row->getAccessibilityHandler()->getTitle() : juce::String();

        if (title == "Easy Listening")
        {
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
    for (int i = 0; i < 60; ++i)
        addUserPreset ("Preset " + juce::String (i).paddedLeft ('0', 2), -30.0f);

    openWindow();
    openList();

    std::set<int> columns;

    for (auto* row : openListWindow()->getChildren())
        columns.insert (row->getX());

    EXPECT_GT (columns.size(), 1u);
    EXPECT_EQ (listedRows().size(), 2 + 60 + 2 + 14) << "headings and separators, user and factory presets";
}

} // namespace kelvo::test
