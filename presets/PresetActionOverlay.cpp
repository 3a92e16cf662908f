/*
 * Paints a confirmation box inset from the overlay's edges, with the message and two buttons
 * placed within the whole overlay; button clicks go to the handlers the owner sets.
 */
#include "PresetActionOverlay.h"

namespace
{
    constexpr juce::uint32 boxColour = 0xFF3D434E;
    constexpr float boxCornerSize = 20.0f;
    constexpr float textHeight = 18.0f;
    constexpr float textKerning = 0.1f;

    /** The box leaves these margins of the overlay free. */
    constexpr int boxSideMargin = 380;
    constexpr int boxTopBottomMargin = 50;

    /** The message's area inside the box, by what it leaves free of the overlay. */
    juce::Rectangle<int> messageAreaOf (juce::Rectangle<int> area)
    {
        // Measured from the overlay's edges like the box, so the text sits 22 px inside the box's
        // left edge, 59 below its top, 11 inside its right and 82 above its bottom at any size.
        area.removeFromLeft (402);
        area.removeFromTop (109);
        area.removeFromRight (391);
        area.removeFromBottom (132);
        return area;
    }
} // namespace

PresetActionOverlay::PresetActionOverlay()
{
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (okButton);

    cancelButton.setLookAndFeel (&lookAndFeel);
    okButton.setLookAndFeel (&lookAndFeel);

    okButton.onClick = [this] { handleOkButton(); };
    cancelButton.onClick = [this] { handleCancelButton(); };
}

PresetActionOverlay::~PresetActionOverlay()
{
    // The look-and-feel member is declared after the buttons and so is destroyed before them;
    // detaching it here keeps the buttons from pointing at it.
    cancelButton.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
}

void PresetActionOverlay::setMessage (const juce::String& newMessage)
{
    message = newMessage;
    repaint();
}

juce::Font PresetActionOverlay::textFontOf (const juce::Graphics& g)
{
    return g.getCurrentFont().withExtraKerningFactor (textKerning).withHeight (textHeight);
}

void PresetActionOverlay::paint (juce::Graphics& g)
{
    // Only the box: around it the editor stays visible.
    const auto box = getLocalBounds().reduced (boxSideMargin, boxTopBottomMargin);

    g.setColour (juce::Colour (boxColour));
    g.fillRoundedRectangle (box.toFloat(), boxCornerSize);

    g.setColour (juce::Colour (messageColour));
    g.setFont (textFontOf (g));
    g.drawFittedText (message, messageAreaOf (getLocalBounds()), juce::Justification::centred, 1);
}

void PresetActionOverlay::resized()
{
    // Both buttons are 15% wide and 10% high at 65.3% of the height; Cancel ends at 48.3% of the
    // width, leaving 3.7% before OK.
    cancelButton.setBoundsRelative (0.333f, 0.653f, 0.15f, 0.1f);
    okButton.setBoundsRelative (0.52f, 0.653f, 0.15f, 0.1f);
}
