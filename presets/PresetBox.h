#pragma once

#include "controls/Buttons.h"
#include "presets/PresetBoxLookAndFeel.h"
#include "presets/PresetManager.h"

#include <functional>
#include <optional>

/** A combo box that tells its owner before its list opens, so the owner can refresh the list. */
class PresetComboBox : public juce::ComboBox
{
public:
    PresetComboBox() : juce::ComboBox (juce::String()) {}

    /** Runs onShowPopup, then opens the list. The framework calls this when the user opens it. */
    void showPopup() override;

    std::function<void()> onShowPopup;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};

/** The preset bar: previous and next buttons, the list of every preset, and the save and delete
    buttons, whose clicks the editor handles. The list's selectable items are the store's
    getAllPresets() in order, so an item's index among them is the preset's index in that list
    and its item id that index + 1. Message thread only. */
class PresetBox : public juce::Component
{
public:
    explicit PresetBox (PresetManager& presetManager);
    ~PresetBox() override;

    /** Rebuilds the list from the store and selects the current preset: the first item of its
        name, a user preset before a factory preset of the same name. */
    void loadPresetList();

    /** Entry `index` of the store's list as it is now; none when the list no longer reaches it
        (another instance removed user presets since the list was built). */
    std::optional<PresetRef> getPresetRefForIndex (int index) const;

    void resized() override;

private:
    PresetManager& presetManager;
    PresetBoxLookAndFeel lookAndFeel;

public:
    PresetComboBox comboBox;
    PressButton nextButton { PressButton::Next };
    PressButton previousButton { PressButton::Previous };
    PressButton saveButton { PressButton::Save };
    PressButton deleteButton { PressButton::Delete };

private:
    void loadSelectedPreset();
    void loadNextPreset();
    void loadPreviousPreset();
    void selectCurrentPreset();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
