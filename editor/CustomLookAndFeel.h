#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in window's look: popup menus as a narrow translucent black panel with white,
    centred items; combo boxes reduced to their centred text in the accent colour; everything
    else the framework's dark scheme.

    Building one also makes the embedded light face the default sans-serif typeface of the
    framework's default look-and-feel, so that every font naming no typeface of its own, in any
    window, draws with it. That installation outlives this object. Message thread only. */
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** `menuWidthRatio` is the share of a popup menu's width that its panel and highlight band
        cover; `installDefaultTypeface` false leaves the default typeface as it is. The window
        uses the defaults. */
    explicit CustomLookAndFeel (float menuWidthRatio = 0.65f, bool installDefaultTypeface = true);
    ~CustomLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void preparePopupMenuWindow (juce::Component& window) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    static constexpr juce::uint32 menuPanelColour = 0xD9000000;
    static constexpr juce::uint32 menuTextColour = 0xFFFFFFFF;
    static constexpr juce::uint32 menuHighlightColour = 0x4C808080;
    static constexpr juce::uint32 comboBoxTextColour = 0xFFF96565;
    static constexpr float menuCornerRadius = 5.0f;
    static constexpr float menuFontHeight = 11.0f;
    static constexpr float menuItemFontHeight = 12.0f;
    static constexpr float comboBoxFontHeight = 11.0f;

    static void installEmbeddedTypeface();

    float menuWidthRatio;
    juce::Font menuFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
