#include "PresetBoxLookAndFeel.h"

#include <cmath>

namespace
{
    constexpr float cornerSize = 5.0f;
    constexpr float outlineThickness = 1.5f;
    constexpr int maximumListColumns = 11;

    /** The list box's arrow spans these fractions of the box's width. */
    constexpr float arrowLeft = 0.89f;
    constexpr float arrowTip = 0.92f;
    constexpr float arrowRight = 0.95f;

    /** Space between the list box's text and the arrow, as the label's own border leaves. */
    constexpr int textGap = 5;

    /** How far the list box's text keeps from either side of a box of that width: clear of the
        arrow on the right, and as far from the left edge so that it stays centred on the box. */
    int textInsetFor (int boxWidth)
    {
        return static_cast<int> (std::ceil ((1.0f - arrowLeft) * static_cast<float> (boxWidth))) + textGap;
    }

    juce::Path triangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
    {
        juce::Path path;
        path.addTriangle (a, b, c);
        return path;
    }
} // namespace

void PresetBoxLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The same whether the pointer is over the button or presses it.
    const auto area = button.getLocalBounds().reduced (1).toFloat();

    if (button.getButtonText().equalsIgnoreCase ("OK"))
    {
        g.setColour (juce::Colour (okButtonFill));
        g.fillRoundedRectangle (area, cornerSize);
    }

    g.setColour (juce::Colour (buttonOutline));
    g.drawRoundedRectangle (area, cornerSize, outlineThickness);
}

void PresetBoxLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void PresetBoxLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

void PresetBoxLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int, int, const juce::PopupMenu::Options&)
{
    g.fillAll (colourOf (listBackground));
}

void PresetBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                              bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                              const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    // Separators come out as empty rows, and inactive items look like active ones.
    g.setColour (colourOf (isHighlighted ? highlightedItemBackground : listBackground));
    g.fillRect (area);

    if (isHighlighted)
        g.setColour (colourOf (listBackground));
    else
        g.setColour (colourOf (isTicked ? tickedItemText : plainItemText));

    const auto inset = area.getWidth() / 10;
    g.drawText (text, area.reduced (inset, 0), juce::Justification::centredLeft, true);
}

void PresetBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    box.setOpaque (false);

    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const juce::Rectangle<float> area (w, h);
    const auto open = box.isPopupActive();

    g.setColour (open ? colourOf (listBackground) : juce::Colour (closedBoxFill));
    g.fillRoundedRectangle (area, cornerSize);

    g.setGradientFill (juce::ColourGradient (juce::Colour (boxOutlineTop), w / 2.0f, 0.0f,
                                             juce::Colour (boxOutlineBottom), w / 2.0f, h, false));
    g.drawRoundedRectangle (area, cornerSize, outlineThickness);

    // Points up while the list is open, down while it is closed.
    const auto tipY = (open ? 0.3f : 0.6f) * h;
    const auto baseY = (open ? 0.6f : 0.3f) * h;

    g.setColour (juce::Colour (open ? openArrow : closedArrow));
    g.fillPath (triangle ({ arrowRight * w, baseY }, { arrowTip * w, tipY }, { arrowLeft * w, baseY }));
}

void PresetBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto raise = static_cast<int> (0.1 * box.getHeight());

    // The text stands a little higher than the box's middle.
    label.setBounds (0, -raise, box.getWidth(), box.getHeight() + raise);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (label.getFont().withHeight (static_cast<float> (label.getHeight()) * 0.5f));

    // The label spans the whole box, arrow included, and would narrow a long name's glyphs
    // before cutting it: its text is kept off the arrow instead, and a name too long for the
    // space left ends in an ellipsis at full width.
    const auto inset = textInsetFor (box.getWidth());
    label.setBorderSize ({ 1, inset, 1, inset });
    label.setMinimumHorizontalScale (1.0f);
}

juce::PopupMenu::Options PresetBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // A long list spreads over further columns instead of scrolling.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withInitiallySelectedItem (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (maximumListColumns)
        .withStandardItemHeight (label.getHeight());
}
