// The window's global look: the popup menu's panel and highlight band, the combo box reduced to
// its text, and the embedded face as the default sans-serif typeface.

#include "MessageLoop.h"
#include "editor/CustomLookAndFeel.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"
#include "resources/KelvoBinaryData.h"

#include <gtest/gtest.h>

namespace kelvo::test
{
namespace
{
    const juce::Colour menuPanel (0xD9000000);
    const juce::Colour highlightBand (0x4C808080);
    const juce::Colour accent (0xFFF96565);

    juce::Image blankImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true);
    }

    juce::Image paintMenuBackground (CustomLookAndFeel& look, int width, int height)
    {
        auto image = blankImage (width, height);
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, width, height);
        return image;
    }

    juce::Image paintMenuItem (CustomLookAndFeel& look, int width, bool highlighted, bool ticked)
    {
        auto image = blankImage (width, 20);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, image.getBounds(), false, true, highlighted, ticked, false, "Log", {}, nullptr, nullptr);
        return image;
    }

    /** The bounding box of every pixel that is not fully transparent. */
    juce::Rectangle<int> paintedBounds (const juce::Image& image)
    {
        juce::Rectangle<int> bounds;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

        return bounds;
    }

    struct SolidPixels
    {
        int total = 0;
        int ofColour = 0;
    };

    /** The pixels at least half opaque, and how many of them have `colour`'s red, green and
        blue: the body of anti-aliased text, without its faint edges. */
    SolidPixels solidPixels (const juce::Image& image, juce::Colour colour)
    {
        SolidPixels counts;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (pixel.getAlpha() < 128)
                    continue;

                ++counts.total;
                counts.ofColour += coloursMatch (pixel.withAlpha (colour.getAlpha()), colour, 8) ? 1 : 0;
            }
        }

        return counts;
    }

    /** A combo box like the curve selector, 30 px high, drawn with the look. */
    struct CurveBox
    {
        explicit CurveBox (int width)
        {
            box.addItemList ({ "Log", "Lin" }, 1);
            box.setSelectedId (1, juce::dontSendNotification);
            box.setBounds (0, 0, width, 30);
            box.setLookAndFeel (&look);
        }

        ~CurveBox() { box.setLookAndFeel (nullptr); }

        CustomLookAndFeel look;
        juce::ComboBox box;
    };

    juce::Typeface::Ptr embeddedFace()
    {
        return juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansLight_ttf,
                                                        static_cast<size_t> (BinaryData::OpenSansLight_ttfSize));
    }

    /** The face a font naming no typeface resolves to, in a fresh font. */
    juce::Typeface::Ptr faceOfUnnamedFont() { return juce::Font (20.0f).getTypefacePtr(); }
} // namespace

TEST (CustomLookAndFeel, MenuPanelIsTranslucentBlackOverTheCentralSixtyFivePercent)
{
    CustomLookAndFeel look;

    struct Case
    {
        int width;
        int firstFullColumn, lastFullColumn; // of a panel from (width - 0.65 width) / 2
    };

    for (const auto& row : { Case { 200, 35, 164 }, Case { 101, 18, 82 } })
    {
        SCOPED_TRACE (testing::Message() << "menu width " << row.width);
        const auto image = paintMenuBackground (look, row.width, 60);
        const auto fullWidth = row.lastFullColumn - row.firstFullColumn + 1;

        // Away from the 5 px corners every row is the panel colour, beside it nothing.
        EXPECT_EQ (countPixels (image, { row.firstFullColumn, 5, fullWidth, 50 }, menuPanel), fullWidth * 50);
        EXPECT_EQ (countPixels (image, { 0, 0, row.firstFullColumn - 1, 60 }, juce::Colours::transparentBlack),
                   (row.firstFullColumn - 1) * 60);
        const auto rightStrip = row.width - row.lastFullColumn - 2;
        EXPECT_EQ (countPixels (image, { row.lastFullColumn + 2, 0, rightStrip, 60 }, juce::Colours::transparentBlack),
                   rightStrip * 60);
        EXPECT_LT (image.getPixelAt (row.firstFullColumn, 0).getAlpha(), menuPanel.getAlpha()) << "rounded corner";
    }
}

TEST (CustomLookAndFeel, HighlightBandIsTruncatedAndCentredByWholePixels)
{
    CustomLookAndFeel look;

    struct Case
    {
        int width;
        int bandX, bandWidth; // int (0.65 width), centred by integer division
    };

    for (const auto& row : { Case { 101, 18, 65 }, Case { 100, 17, 65 }, Case { 40, 7, 26 } })
    {
        SCOPED_TRACE (testing::Message() << "item width " << row.width);
        const auto image = paintMenuItem (look, row.width, true, false);

        // Row 1 lies above the text: only the band is there.
        EXPECT_EQ (countPixels (image, { row.bandX, 1, row.bandWidth, 1 }, highlightBand), row.bandWidth);
        EXPECT_EQ (countPixels (image, { 0, 1, row.width, 1 }, juce::Colours::transparentBlack),
                   row.width - row.bandWidth);
    }
}

TEST (CustomLookAndFeel, ItemTextIsWhiteAndCentredAndTheBandTintsIt)
{
    CustomLookAndFeel look;

    // A ticked item looks like any other: no tick beside the centred text.
    const auto plain = paintMenuItem (look, 120, false, true);
    const auto text = paintedBounds (plain);
    EXPECT_NEAR (text.getCentreX(), 60, 2);
    EXPECT_NEAR (text.getCentreY(), 10, 2);
    EXPECT_LT (text.getWidth(), 40);

    const auto plainText = solidPixels (plain, juce::Colours::white);
    EXPECT_GT (plainText.total, 20);
    EXPECT_EQ (plainText.ofColour, plainText.total);

    // The band is drawn after the text, so no text pixel stays white.
    const auto tinted = solidPixels (paintMenuItem (look, 120, true, false), juce::Colours::white);
    EXPECT_GT (tinted.total, 20);
    EXPECT_EQ (tinted.ofColour, 0);
}

TEST (CustomLookAndFeel, MenuItemsAreSizedFromAnElevenPixelFont)
{
    CustomLookAndFeel look;
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 11.0f);
    EXPECT_EQ (look.getPopupMenuFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
}

TEST (CustomLookAndFeel, ComboBoxShowsOnlyItsCentredTextInTheAccentColour)
{
    CurveBox curve (120);
    auto& box = curve.box;

    ASSERT_EQ (box.getNumChildComponents(), 1);
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getBounds(), box.getLocalBounds());
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), accent);

    // No frame and no arrow: everything painted is the text, in the middle of the box.
    const auto image = paintToImage (box);
    const auto painted = paintedBounds (image);
    EXPECT_NEAR (painted.getCentreX(), 60, 2);
    EXPECT_NEAR (painted.getCentreY(), 15, 2);
    EXPECT_LT (painted.getWidth(), 30);
    EXPECT_LE (painted.getHeight(), 11);

    const auto text = solidPixels (image, accent);
    EXPECT_GT (text.total, 10);
    EXPECT_EQ (text.ofColour, text.total);
}

TEST (CustomLookAndFeel, ComboBoxPopupIsSeeThroughBesideItsPanel)
{
    CurveBox curve (200);
    auto& box = curve.box;
    TestWindow window (box, { 0, 0, 300, 200 });

    window.click (window.centreOf (box));

    juce::Component* menu = nullptr;
    const auto findMenu = [&]
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* candidate = juce::Desktop::getInstance().getComponent (i); candidate != &window.getWindow())
                menu = candidate;

        return menu != nullptr;
    };

    ASSERT_TRUE (runMessageLoopUntil (findMenu)) << "no popup opened";
    EXPECT_FALSE (menu->isOpaque());

    // Left and right of the central 65 % the window stays transparent; a row between the items'
    // text shows the panel.
    const auto image = paintToImage (*menu);
    const auto width = image.getWidth();
    const auto panelX = juce::roundToInt ((width - 0.65 * width) / 2.0);
    const auto middle = image.getHeight() / 2;
    EXPECT_EQ (countPixels (image, { 0, 0, panelX - 1, image.getHeight() }, juce::Colours::transparentBlack),
               (panelX - 1) * image.getHeight());
    EXPECT_EQ (countPixels (image, { width - panelX + 1, 0, panelX - 1, image.getHeight() }, juce::Colours::transparentBlack),
               (panelX - 1) * image.getHeight());
    EXPECT_PRED3 (coloursMatch, image.getPixelAt (panelX + 3, middle), menuPanel, 2);
    EXPECT_PRED3 (coloursMatch, image.getPixelAt (width - panelX - 4, middle), menuPanel, 2);

    juce::PopupMenu::dismissAllActiveMenus();
    window.settle (50);
}

TEST (CustomLookAndFeel, BuildingOneMakesTheEmbeddedFaceTheDefaultSansSerif)
{
    auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();
    defaultLook.setDefaultSansSerifTypeface (nullptr);

    const auto embedded = embeddedFace();
    const auto isEmbedded = [&] (const juce::Typeface::Ptr& face) {
        return face->getName() == embedded->getName() && face->getStyle() == embedded->getStyle();
    };
    ASSERT_FALSE (isEmbedded (faceOfUnnamedFont())) << "the system's own default already is the embedded face";

    {
        const CustomLookAndFeel look;
        EXPECT_TRUE (isEmbedded (faceOfUnnamedFont()));
    }

    // The face stays installed after the look is gone, and measures text as the embedded one.
    EXPECT_TRUE (isEmbedded (faceOfUnnamedFont()));
    EXPECT_FLOAT_EQ (juce::Font (20.0f).getStringWidthFloat ("Kelvo Voro 1.0.2"),
                     juce::Font (embedded).withHeight (20.0f).getStringWidthFloat ("Kelvo Voro 1.0.2"));
}

TEST (CustomLookAndFeel, WithoutInstallingItLeavesTheDefaultFaceAlone)
{
    auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();
    defaultLook.setDefaultSansSerifTypeface (nullptr);
    const auto before = faceOfUnnamedFont();

    const CustomLookAndFeel look (0.65f, false);
    EXPECT_EQ (faceOfUnnamedFont()->getName(), before->getName());
    EXPECT_EQ (faceOfUnnamedFont()->getStyle(), before->getStyle());
}

} // namespace kelvo::test
