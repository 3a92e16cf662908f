#include "CustomLookAndFeel.h"

#include "resources/KelvoBinaryData.h"

CustomLookAndFeel::CustomLookAndFeel (float widthRatio, bool installDefaultTypeface) :
    juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getDarkColourScheme()),
    menuWidthRatio (widthRatio),
    menuFont (menuFontHeight, juce::Font::plain)
{
    if (installDefaultTypeface)
        installEmbeddedTypeface();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::installEmbeddedTypeface()
{
    // Fonts carrying the default sans-serif name are resolved through the framework's default
    // look-and-feel, whichever look-and-feel draws them; setting the face there reaches them all.
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansLight_ttf,
                                                             static_cast<size_t> (BinaryData::OpenSansLight_ttfSize));
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();

    // The strips beside the panel stay unpainted; the menu window is not opaque.
    g.setColour (juce::Colour (menuPanelColour));
    g.fillRoundedRectangle (bounds.withSizeKeepingCentre (bounds.getWidth() * menuWidthRatio, bounds.getHeight()),
                            menuCornerRadius);
}

void CustomLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                           bool isHighlighted, bool, bool, const juce::String& text,
                                           const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    // Separators, disabled and ticked items, icons and shortcuts all look like plain items.
    g.setFont (menuFont.withHeight (menuItemFontHeight));
    g.setColour (juce::Colour (menuTextColour));
    g.drawFittedText (text, 0, 0, area.getWidth(), area.getHeight(), juce::Justification::centred, 1);

    if (! isHighlighted)
        return;

    // Drawn over the text, so the band tints it too.
    const auto bandWidth = static_cast<int> (static_cast<float> (area.getWidth()) * menuWidthRatio);
    g.setColour (juce::Colour (menuHighlightColour));
    g.fillRect (area.getX() + (area.getWidth() - bandWidth) / 2, area.getY(), bandWidth, area.getHeight());
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return menuFont;
}

void CustomLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    window.setOpaque (false);
}

void CustomLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
    // No box, outline or arrow: only the label's text shows.
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());
    label.setFont (label.getFont().withHeight (comboBoxFontHeight));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (comboBoxTextColour));
}
