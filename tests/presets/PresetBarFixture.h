#pragma once

#include "PresetStoreFixture.h"
#include "gui/TestWindow.h"

#include "presets/PresetActionOverlay.h"
#include "presets/PresetBox.h"
#include "presets/SavePresetOverlay.h"

#include <memory>

namespace kelvo::test
{

/** The preset bar and both preset dialogs in a window-sized component, wired the way the plug-in
    window wires them: Save fills the name field with the current name and shows the dialog,
    Delete shows the question, whose OK deletes the current preset or, when the store refuses,
    says so in its box. */
class PresetWindowStandIn : public juce::Component
{
public:
    explicit PresetWindowStandIn (PresetManager& store);
    void resized() override;

    PresetManager& store;
    PresetBox presetBox { store };
    SavePresetOverlay savePresetOverlay { presetBox, store };
    PresetActionOverlay deleteOverlay;

    static inline const juce::String deleteQuestion { "Delete preset?" };
    static inline const juce::String deleteRefused { "Could not delete preset" };

private:
    void deleteCurrentPreset();
};

/** A processor with its store over an empty preset folder, and, once opened, the preset bar and
    its dialogs in a real window. Helpers drive the preset list, a separate popup window. */
class PresetBarTest : public PresetStoreTest
{
protected:
    void TearDown() override;

    /** Builds the bar and the dialogs on the store as it is now, in a real 1250 x 375 window. */
    void openWindow();

    PresetWindowStandIn& editor() { return *standIn; }
    PresetBox& bar() { return standIn->presetBox; }
    TestWindow& window() { return *testWindow; }

    /** A user preset file whose stereo threshold tells it apart from every other preset. */
    void addUserPreset (const juce::String& name, float stereoThreshold);

    void click (juce::Component& component);

    /** Opens the list with a click on the box and waits until it takes clicks. */
    void openList();

    /** The open list's window, or null. */
    static juce::Component* openListWindow();

    /** The open list's rows top to bottom: item and heading texts, "" for separators. */
    static juce::StringArray listedRows();

    /** The text of the open list's ticked item, "" when none is ticked. */
    static juce::String tickedRow();

    /** Clicks the first row of that text in the open list. */
    void clickRow (const juce::String& text);

    /** Opens the list and clicks the first item of that text. */
    void pick (const juce::String& text);

    /** Closes the open list with a click beside it. */
    void closeListWithoutPick();

    juce::String selectedText() { return bar().comboBox.getText(); }

private:
    std::unique_ptr<PresetWindowStandIn> standIn;
    std::unique_ptr<TestWindow> testWindow;
};

} // namespace kelvo::test
