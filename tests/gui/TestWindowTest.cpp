// The window driver itself: events sent through the peer must reach components the way real
// input does, or every interaction test built on it proves nothing.

#include "ImageProbe.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

namespace kelvo::test
{
namespace
{
    // Counts presses and double-clicks and keeps the modifiers that the last press and the last
    // modifier change carried, so each test can see what the peer's dispatch delivered.
    struct ClickCounter : juce::Component
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            ++downs;
            lastMods = e.mods;
        }

        void mouseDoubleClick (const juce::MouseEvent&) override { ++doubleClicks; }
        void modifierKeysChanged (const juce::ModifierKeys& mods) override { lastChange = mods; }

        int downs = 0;
        int doubleClicks = 0;
        juce::ModifierKeys lastMods, lastChange;
    };
} // namespace

TEST (TestWindow, DragOfTheFrameworkSliderFollowsItsOwnDistance)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setBounds (0, 0, 100, 100);
    // The slider sits in a larger 400 by 400 window, so the drag's end point lies inside the
    // window and the whole drag goes through the peer.
    TestWindow window (slider, { 0, 0, 400, 400 });

    const auto centre = window.centreOf (slider);
    // The expected half range comes from the framework's own rotary drag distance, so a driver
    // that skipped the peer's drag handling would land elsewhere.
    window.drag (centre, centre + juce::Point<float> (125.0f, 0.0f));

    EXPECT_NEAR (slider.getValue(), 0.5, 0.01);
}

TEST (TestWindow, ClicksCarryHeldKeysAndTwoQuickClicksAreADoubleClick)
{
    ClickCounter target;
    target.setBounds (0, 0, 50, 50);
    TestWindow window (target);

    window.click (window.centreOf (target), juce::ModifierKeys::altModifier);
    EXPECT_EQ (target.downs, 1);
    EXPECT_TRUE (target.lastMods.isAltDown());
    EXPECT_TRUE (target.lastMods.isLeftButtonDown());

    // The 1000 ms gap puts the next press outside the first click's double-click interval, so only
    // the second pair is a double-click: three presses in all, one double-click, and no Alt,
    // because the keys default to none.
    window.wait (1000);
    window.doubleClick (window.centreOf (target));
    EXPECT_EQ (target.downs, 3);
    EXPECT_EQ (target.doubleClicks, 1);
    EXPECT_FALSE (target.lastMods.isAltDown());
}

TEST (TestWindow, ModifierChangesReachTheComponentUnderThePointer)
{
    ClickCounter target;
    target.setBounds (0, 0, 50, 50);
    TestWindow window (target);

    // The pointer has to be over the target first, because a modifier change is told to the
    // component under the pointer.
    window.moveTo (window.centreOf (target));
    window.changeModifiers (juce::ModifierKeys::ctrlModifier);

    EXPECT_TRUE (target.lastChange.isCtrlDown());
}

TEST (TestWindow, KeysGoToTheFocusedEditor)
{
    juce::TextEditor editor;
    editor.setBounds (0, 0, 200, 30);
    TestWindow window (editor);

    // The click gives the editor keyboard focus, which key presses go to; backspace then takes the
    // last character, so "ab/c" becomes "ab/".
    window.click (window.centreOf (editor));
    window.type ("ab/c");
    window.pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));

    EXPECT_EQ (editor.getText(), "ab/");
}

TEST (ImageProbe, FindsWhatWasPainted)
{
    struct Square : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::red);
            g.fillRect (10, 20, 5, 7);
        }
    } square;

    square.setBounds (0, 0, 40, 40);
    const auto image = paintToImage (square);

    // The red rectangle is 5 by 7 at (10, 20); the strip 12 wide covers its columns 10 and 11,
    // giving 2 × 7 pixels, and all 35 of its pixels are nearer red than black.
    EXPECT_EQ (boundsOfColour (image, image.getBounds(), juce::Colours::red), juce::Rectangle<int> (10, 20, 5, 7));
    EXPECT_EQ (countPixels (image, { 0, 0, 12, 40 }, juce::Colours::red), 2 * 7);
    EXPECT_EQ (countPixelsNearer (image, image.getBounds(), juce::Colours::red, juce::Colours::black), 35);
}

} // namespace kelvo::test
