// The image buttons: each state's picture probed in painted images, and the state changes driven
// through a real window.

#include "ParameterChange.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "controls/Buttons.h"
#include "resources/KelvoBinaryData.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo::test
{
namespace
{
    // A pointer into the embedded resource data with its byte count, passed by value to the
    // picture and drawable loaders below.
    struct Resource
    {
        const char* data;
        int size;
    };

// Pairs a resource with its size constant by token pasting, so KELVO_RESOURCE (save_off_png) reads
// BinaryData::save_off_png and BinaryData::save_off_pngSize.
#define KELVO_RESOURCE(name) \
    Resource { BinaryData::name, BinaryData::name##Size }

    juce::Image pictureOf (Resource resource)
    {
        return juce::ImageCache::getFromMemory (resource.data, resource.size);
    }

    // Sets the state directly, with no pointer events, and paints it, so each state's look can be
    // probed without a window.
    juce::Image paintedIn (juce::Button& button, juce::Button::ButtonState state)
    {
        button.setState (state);
        return paintToImage (button);
    }

    // Sums channelDistance over every pixel of area in both images; a lower sum means a closer
    // match, and callers use only the order of the sums.
    int distance (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int sum = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y));

        return sum;
    }

    /** The index of the candidate that `painted` resembles most inside `area`. */
    size_t nearestOf (const juce::Image& painted, const std::vector<juce::Image>& candidates, juce::Rectangle<int> area)
    {
        // Starts from the first candidate and moves only on a strictly smaller distance, so ties
        // keep the lower index and a single candidate yields 0.
        size_t nearest = 0;

        for (size_t i = 1; i < candidates.size(); ++i)
            if (distance (painted, candidates[i], area) < distance (painted, candidates[nearest], area))
                nearest = i;

        return nearest;
    }

    /** A picture stretched over a transparent image of the given size. */
    juce::Image stretched (const juce::Image& picture, int width, int height)
    {
        // Cleared to transparent, then the picture is drawn scaled to the full bounds, so it lines
        // up pixel for pixel with a button painted at that size.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.drawImage (picture, image.getBounds().toFloat());
        return image;
    }

    /** A save or delete icon as the panel shows it: on the panel colour, fitted into its area. */
    juce::Image iconOnPanel (Resource icon, juce::Rectangle<float> area, juce::Colour panel)
    {
        // 126 by 54 is the size the panel test gives the button, so candidate and painted button
        // share coordinates; the drawable is fitted into area, centred, at full opacity.
        juce::Image image (juce::Image::ARGB, 126, 54, true);
        juce::Graphics g (image);
        g.fillAll (panel);
        juce::Drawable::createFromImageData (icon.data, static_cast<size_t> (icon.size))
            ->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
        return image;
    }

    // Panel and text colours for the normal, over and down states; statusTextColours gathers the
    // three text colours so the word can be checked against every status but its own.
    const juce::Colour normalPanel { 56, 60, 71 };
    const juce::Colour overPanel { 83, 89, 106 };
    const juce::Colour downPanel { 86, 208, 255 };
    const juce::Colour normalText = juce::Colours::white;
    const juce::Colour overText { 209, 212, 220 };
    const juce::Colour downText { 19, 23, 27 };
    const juce::Colour statusTextColours[] { normalText, overText, downText };
} // namespace

//==============================================================================
struct PanelCase
{
    const char* description;
    PressButton::Type type;
    juce::Button::ButtonState state;
    juce::Colour panel;
    juce::Colour text;
    size_t icon; // index into the type's icons: save off, over, clicked; delete off, clicked
};

std::ostream& operator<< (std::ostream& os, const PanelCase& c)
{
    return os << c.description;
}

class PressButtonPanels : public ::testing::TestWithParam<PanelCase>
{
};

TEST_P (PressButtonPanels, ShowABlackBorderedPanelWithTheStatusColoursAndIcon)
{
    const auto& panel = GetParam();
    PressButton button (panel.type);
    button.setBounds (0, 0, 126, 54);

    const auto image = paintedIn (button, panel.state);

    // The top-left pixel lies outside the rounded border, so it must stay fully transparent.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

    // Points on the left edge (x 0 and 1), near the right edge (x 124), and at the top and bottom
    // of the middle column must all be border black.
    for (const auto border : { juce::Point<int> (0, 27), juce::Point<int> (1, 27), juce::Point<int> (124, 27),
                               juce::Point<int> (63, 0), juce::Point<int> (63, 53) })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (border.x, border.y), juce::Colours::black)) << border.toString();

    // Two points inside the border, one near the top right and one at the left middle, must show
    // the status's panel colour.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (120, 5), panel.panel)) << image.getPixelAt (120, 5).toDisplayString (true);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (4, 27), panel.panel));
    // The word sits in the right part, from x 44 to the edge at 126; more than 60 pixels there
    // must be nearer the text colour than the panel colour.
    const juce::Rectangle<int> wordArea { 44, 0, 82, 54 };
    EXPECT_GT (countPixelsNearer (image, wordArea, panel.text, panel.panel), 60) << "the word";

    // The word's solid pixels are in the status's own text colour rather than another status's
    // (white and light grey are both nearer to a light word than to the dark panel).
    const auto solidPixelsIn = [&image, &wordArea] (juce::Colour colour)
    {
        return countPixels (image, wordArea, colour, 6);
    };

    // The case's own colour is skipped, so each case is compared against the other two statuses'
    // text colours.
    for (const auto other : statusTextColours)
    {
        if (other == panel.text)
            continue;

        EXPECT_GT (solidPixelsIn (panel.text), solidPixelsIn (other)) << "not " << other.toDisplayString (true);
    }

    const auto isSave = panel.type == PressButton::Save;
    // The two types place their icons differently; each icon list follows the order that
    // PanelCase's icon index counts.
    const auto iconArea = isSave ? juce::Rectangle<float> (14.0f, 10.0f, 24.1f, 34.0f) : juce::Rectangle<float> (10.0f, 8.0f, 24.1f, 34.0f);
    const auto icons = isSave ? std::vector<Resource> { KELVO_RESOURCE (save_off_png), KELVO_RESOURCE (save_over_png), KELVO_RESOURCE (save_clicked_png) }
                              : std::vector<Resource> { KELVO_RESOURCE (delete_off_png), KELVO_RESOURCE (delete_clicked_png) };

    std::vector<juce::Image> candidates;

    for (const auto& icon : icons)
        candidates.push_back (iconOnPanel (icon, iconArea, panel.panel));

    // Only the icon's area, rounded out to whole pixels, is compared: for save, 14, 10, 24.1 by 34
    // becomes x 14 to 39 and y 10 to 44, so the word and border do not sway the choice.
    EXPECT_EQ (nearestOf (image, candidates, iconArea.getSmallestIntegerContainer()), panel.icon);
}

// Delete has no over picture, so its over case still expects index 0, the off icon, while save's
// over case expects index 1.
INSTANTIATE_TEST_SUITE_P (
    Buttons, PressButtonPanels,
    ::testing::Values (PanelCase { "save", PressButton::Save, juce::Button::buttonNormal, normalPanel, normalText, 0 },
                       PanelCase { "save under the pointer", PressButton::Save, juce::Button::buttonOver, overPanel, overText, 1 },
                       PanelCase { "save pressed", PressButton::Save, juce::Button::buttonDown, downPanel, downText, 2 },
                       PanelCase { "delete", PressButton::Delete, juce::Button::buttonNormal, normalPanel, normalText, 0 },
                       PanelCase { "delete under the pointer keeps its icon", PressButton::Delete, juce::Button::buttonOver, overPanel, overText, 0 },
                       PanelCase { "delete pressed", PressButton::Delete, juce::Button::buttonDown, downPanel, downText, 1 }));

// At 58 by 27, smaller than the 126 by 54 above, the normal panel colour must still come within 2
// pixels of every edge.
TEST (PressButton, APanelIsStretchedOverTheButtonsBounds)
{
    PressButton button (PressButton::Save);
    button.setBounds (0, 0, 58, 27);

    const auto panel = boundsOfColour (paintedIn (button, juce::Button::buttonNormal), { 0, 0, 58, 27 }, normalPanel);
    EXPECT_LE (panel.getX(), 2);
    EXPECT_GE (panel.getRight(), 56);
    EXPECT_LE (panel.getY(), 2);
    EXPECT_GE (panel.getBottom(), 25);
}

//==============================================================================
struct ArrowCase
{
    const char* description;
    PressButton::Type type;
    Resource normal;
    Resource over;
};

std::ostream& operator<< (std::ostream& os, const ArrowCase& c)
{
    return os << c.description;
}

class PressButtonArrows : public ::testing::TestWithParam<ArrowCase>
{
};

TEST_P (PressButtonArrows, ShowTheOverPictureOnlyWhileThePointerIsOverThem)
{
    const auto& arrow = GetParam();
    PressButton button (arrow.type);
    button.setBounds (0, 0, 42, 40);
    // Both pictures are stretched to the button's 42 by 40, so nearestOf can compare them with the
    // painted button over its whole bounds: index 0 is normal, 1 is over.
    const std::vector<juce::Image> pictures { stretched (pictureOf (arrow.normal), 42, 40), stretched (pictureOf (arrow.over), 42, 40) };
    const auto whole = button.getLocalBounds();

    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    juce::Component holder;
    holder.setSize (100, 60);
    holder.addAndMakeVisible (button);
    TestWindow window (holder);
    const auto centre = window.centreOf (button);
    // With x at 80, this point lies past the button's 42 pixel width, so moving there takes the
    // pointer off the button.
    const auto beside = juce::Point<float> (80.0f, 30.0f);

    // Repaints the button on every call, so each check reads the look left by the latest event.
    const auto shown = [&] { return nearestOf (paintToImage (button), pictures, whole); };
    window.moveTo (beside);
    EXPECT_EQ (shown(), 0u) << "before the pointer comes";

    window.moveTo (centre);
    EXPECT_EQ (shown(), 1u) << "under the pointer";

    window.moveTo (beside);
    EXPECT_EQ (shown(), 0u) << "after the pointer left";

    window.moveTo (centre);
    // While the button is held down it shows the normal picture, not the over picture.
    window.press (centre);
    EXPECT_EQ (shown(), 0u) << "pressed";

    // (Whether it shows "over" after the release the framework asks the system's pointer, which
    // the test's events do not move.)
    window.release (centre);
    // Only the one press and release at the centre may count as a click; the moves before it must
    // not.
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.getToggleState()) << "a push button";
}

INSTANTIATE_TEST_SUITE_P (Buttons, PressButtonArrows,
                          ::testing::Values (ArrowCase { "next", PressButton::Next, KELVO_RESOURCE (nextPreset_png), KELVO_RESOURCE (nextPresetOver_png) },
                                             ArrowCase { "previous", PressButton::Previous, KELVO_RESOURCE (prevPreset_png), KELVO_RESOURCE (prevPresetOver_png) }));

// Type 7 is cast outside the enum: in all three states, every one of the 6804 pixels must stay
// transparent black, with no tolerance.
TEST (PressButton, ATypeOutsideTheListDrawsNothing)
{
    PressButton button (static_cast<PressButton::Type> (7));
    button.setBounds (0, 0, 126, 54);

    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        EXPECT_EQ (countPixels (paintedIn (button, state), { 0, 0, 126, 54 }, juce::Colours::transparentBlack, 0), 126 * 54);
}

//==============================================================================
struct ToggleCase
{
    const char* description;
    ImageToggleButton::Type type;
    int width;
    int height;
    Resource on;
    Resource off;
};

std::ostream& operator<< (std::ostream& os, const ToggleCase& c)
{
    return os << c.description;
}

class ToggleFixture : public ::testing::TestWithParam<ToggleCase>
{
protected:
    /** The toggle's two pictures at its size: off first, then on. */
    std::vector<juce::Image> pictures() const
    {
        const auto& toggle = GetParam();
        return { stretched (pictureOf (toggle.off), toggle.width, toggle.height),
                 stretched (pictureOf (toggle.on), toggle.width, toggle.height) };
    }

    // The index of the picture, 0 for off or 1 for on, that the painted button is nearest to over
    // its whole bounds.
    size_t shownPicture (ImageToggleButton& button) const
    {
        return nearestOf (paintToImage (button), pictures(), button.getLocalBounds());
    }

    PluginProcessor processor;
};

TEST_P (ToggleFixture, ShowsItsPictureForTheStateAndDimsItWhenDisabled)
{
    const auto& toggle = GetParam();
    ImageToggleButton button (processor.getState(), {}, toggle.type);
    button.setBounds (0, 0, toggle.width, toggle.height);

    // The centre of the area boundsOfColour returns for the off picture's own centre colour, at
    // tolerance 0, gives a point to read alpha at.
    const auto offPicture = pictures()[0];
    const auto opaque = boundsOfColour (offPicture, offPicture.getBounds(), offPicture.getPixelAt (toggle.width / 2, toggle.height / 2), 0).getCentre();

    for (const auto state : { false, true })
    {
        button.setToggleState (state, juce::dontSendNotification);
        // Re-enabled at the top of each pass, because the pass before left it disabled.
        button.setEnabled (true);
        EXPECT_EQ (shownPicture (button), state ? 1u : 0u) << "state " << state;

        // Disabled, the same picture at 0.4 opacity.
        button.setEnabled (false);
        EXPECT_EQ (shownPicture (button), state ? 1u : 0u) << "state " << state;

        const auto expected = pictures()[state ? 1 : 0].getPixelAt (opaque.x, opaque.y);
        const auto painted = paintToImage (button).getPixelAt (opaque.x, opaque.y);
        // Disabled painting must scale the picture's alpha by 0.4, within 3 levels: an opaque
        // pixel at 255 should read about 102.
        EXPECT_NEAR (painted.getAlpha(), 0.4 * expected.getAlpha(), 3.0) << "state " << state;
    }

    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_P (ToggleFixture, ChangesPictureOnAClickNotOnHoverOrPress)
{
    const auto& toggle = GetParam();
    ImageToggleButton button (processor.getState(), {}, toggle.type);
    button.setBounds (0, 0, toggle.width, toggle.height);
    TestWindow window (button);
    const auto centre = window.centreOf (button);

    // Neither hovering nor holding the press changes the picture; both still show off.
    window.moveTo (centre);
    EXPECT_EQ (shownPicture (button), 0u);
    window.press (centre);
    EXPECT_EQ (shownPicture (button), 0u);

    // The release completes the click, which turns the switch on and shows the on picture; a
    // second full click turns it back off.
    window.release (centre);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (shownPicture (button), 1u);

    window.click (centre);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (shownPicture (button), 0u);
}

// The stretched case doubles the 22 by 19 size, so the pictures must scale with the bounds.
INSTANTIATE_TEST_SUITE_P (
    Buttons, ToggleFixture,
    ::testing::Values (ToggleCase { "large", ImageToggleButton::Large, 180, 181, KELVO_RESOURCE (toggle_01_png), KELVO_RESOURCE (toggle_02_png) },
                       ToggleCase { "small", ImageToggleButton::Small, 22, 19, KELVO_RESOURCE (buttonOn_png), KELVO_RESOURCE (buttonOff_png) },
                       ToggleCase { "small stretched", ImageToggleButton::Small, 44, 38, KELVO_RESOURCE (buttonOn_png), KELVO_RESOURCE (buttonOff_png) }));

TEST (ImageToggleButton, NothingIsPaintedBehindThePictureInEitherState)
{
    PluginProcessor processor;
    ImageToggleButton button (processor.getState(), {}, ImageToggleButton::Large);
    button.setBounds (0, 0, 180, 181);

    for (const auto state : { false, true })
    {
        button.setToggleState (state, juce::dontSendNotification);
        // A pixel near the corner must stay transparent in both states, so nothing fills the
        // bounds behind the picture.
        EXPECT_EQ (paintToImage (button).getPixelAt (2, 2).getAlpha(), 0) << "state " << state;
    }
}

TEST (ImageToggleButton, FollowsItsParameterBothWays)
{
    PluginProcessor processor;
    // Set before the button exists, so the first value the button shows comes from the parameter.
    setParameterValue (processor, "midSideMode", 1.0f);

    ImageToggleButton button (processor.getState(), "midSideMode", ImageToggleButton::Small);
    button.setBounds (0, 0, 22, 19);
    EXPECT_TRUE (button.getToggleState()) << "starts from the parameter";

    TestWindow window (button);
    window.click (window.centreOf (button));
    EXPECT_FALSE (button.getToggleState());
    // The click must reach the parameter: its raw value drops from 1 to 0.
    EXPECT_FLOAT_EQ (processor.getState().getRawParameterValue ("midSideMode")->load(), 0.0f);

    setParameterValue (processor, "midSideMode", 1.0f);
    // settle lets the change made through setParameterValue reach the button before its state is
    // read.
    window.settle();
    EXPECT_TRUE (button.getToggleState());
}

TEST (ImageToggleButton, WithoutAParameterIdItIsAFreeSwitch)
{
    PluginProcessor processor;
    ImageToggleButton button (processor.getState(), {}, ImageToggleButton::Small);
    button.setBounds (0, 0, 22, 19);
    TestWindow window (button);

    // With an empty id the click still toggles the button, while both mid-side parameters stay at
    // 0.
    window.click (window.centreOf (button));

    EXPECT_TRUE (button.getToggleState());
    EXPECT_FLOAT_EQ (processor.getState().getRawParameterValue ("midSideMode")->load(), 0.0f);
    EXPECT_FLOAT_EQ (processor.getState().getRawParameterValue ("midSideProcess")->load(), 0.0f);
}

TEST (ImageToggleButton, ATypeOutsideTheListDrawsNothing)
{
    PluginProcessor processor;
    // Type 5 lies outside the enum, so all 418 pixels of the 22 by 19 image must stay transparent
    // black in both states.
    ImageToggleButton button (processor.getState(), {}, static_cast<ImageToggleButton::Type> (5));
    button.setBounds (0, 0, 22, 19);

    for (const auto state : { false, true })
    {
        button.setToggleState (state, juce::dontSendNotification);
        EXPECT_EQ (countPixels (paintToImage (button), { 0, 0, 22, 19 }, juce::Colours::transparentBlack, 0), 22 * 19);
    }
}

} // namespace kelvo::test
