#pragma once

#include "PresetStoreFixture.h"
#include "gui/TestWindow.h"

#include "editor/KelvoEffectBaseGUI.h"

#include <memory>

namespace kelvo::test
{

/** The plug-in window's frame with its preset bar and both preset dialogs, wired by the frame
    itself, at the window's size. The main panel shows no picture and no mode switching is
    done: only the frame's own parts are here. */
class PresetWindow : public KelvoEffectBaseGUI
{
public:
    explicit PresetWindow (KelvoEffectProcessor& effectProcessor);
    void handleAsyncUpdate() override {}

    PresetBox& presetBox() { return *topPanel.presetBox; }
};

/** A processor with its store over an empty preset folder, and, once opened, the preset bar and
    its dialogs in a real window. Helpers drive the preset list, a separate popup window. */
class PresetBarTest : public PresetStoreTest
{
protected:
    void TearDown() override;

    /** Builds the window frame on the store as it is now, in a real 1250 x 375 window. */
    void openWindow();

    PresetWindow& editor() { return *presetWindow; }
    PresetBox& bar() { return presetWindow->presetBox(); }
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
    std::unique_ptr<PresetWindow> presetWindow;
    std::unique_ptr<TestWindow> testWindow;
};

} // namespace kelvo::test
