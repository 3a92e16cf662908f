#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The look of the preset bar's list and of the preset dialogs' buttons and name field: a dark
    slate palette with a light-blue highlight, rounded corners, a filled "OK" button and text
    fields drawn without background or outline (the dialog paints the field itself). */
class PresetBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetBoxLookAndFeel() = default;
    ~PresetBoxLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                             const juce::PopupMenu::Options& options) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;

    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

private:
    /** Entries of the palette. */
    enum PaletteEntry
    {
        listBackground = 0,    // the list, plain items, the highlighted item's text, the open box
        plainItemText = 1,
        highlightedItemBackground = 2,
        tickedItemText = 3
    };

    const juce::Colour& colourOf (PaletteEntry entry) const { return palette[static_cast<size_t> (entry)]; }

    static constexpr juce::uint32 okButtonFill = 0xFF3C64AA;
    static constexpr juce::uint32 buttonOutline = 0xFF191919;
    static constexpr juce::uint32 closedBoxFill = 0xFF14161A;
    static constexpr juce::uint32 boxOutlineTop = 0xFF000000;
    static constexpr juce::uint32 boxOutlineBottom = 0xFF2F3640;
    static constexpr juce::uint32 openArrow = 0xFFCBCED7;
    static constexpr juce::uint32 closedArrow = 0xFFF0F0F0;

    const std::array<juce::Colour, 4> palette { juce::Colour (0xFF454C58), juce::Colour (0xFFD1D4DC),
                                                juce::Colour (0xFF78C1DD), juce::Colour (0xFFFFFFFF) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBoxLookAndFeel)
};
