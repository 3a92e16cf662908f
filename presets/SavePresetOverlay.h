#pragma once

#include "presets/PresetActionOverlay.h"
#include "presets/PresetBox.h"
#include "presets/PresetManager.h"

/** The save dialog: asks for a preset name under the title "Save preset", keeps "/" out of it,
    asks before replacing a user preset file of that name, saves through the store and refreshes
    the preset bar. A save that fails keeps the dialog open and says so. The preset bar must
    outlive the dialog. Message thread only. */
class SavePresetOverlay : public PresetActionOverlay
{
public:
    SavePresetOverlay (PresetBox& presetBox, PresetManager& presetManager);
    ~SavePresetOverlay() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shown in the box when the store could not save. */
    static inline const juce::String saveFailedMessage { "Could not save preset" };

private:
    PresetManager& presetManager;

public:
    /** The name field; the editor fills it with the current preset name before showing the dialog. */
    juce::TextEditor presetNameEditor;

    /** "Overwrite preset?", laid over the whole dialog. */
    PresetActionOverlay overwriteOverlay;

private:
    void nameChanged();
    void enableOkForName();
    juce::String typedName() const;

    void saveTypedName();
    void confirmOverwrite();
    void cancelOverwrite();

    /** Saves and refreshes the bar; on failure shows why and returns false. */
    bool saveAs (const juce::String& name);

    const juce::String forbiddenCharacters { "/" };
    PresetBox& presetBox;
    juce::String saveError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetOverlay)
};
