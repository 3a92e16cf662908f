/*
 * A preset bar with previous and next buttons, a combo box listing the manager's user presets then
 * its factory presets, and save and delete buttons. The list is rebuilt when the bar is built and
 * whenever its popup opens. Selecting or stepping loads the preset at the item's index in
 * getAllPresets().
 */
#include "PresetBox.h"

namespace
{
    /** Widths of the bar's strips, left to right, as parts of its width; null for a gap. The
        last hundredth stays empty. */
    struct Strip
    {
        float proportion;
        juce::Component* control;
    };
} // namespace

// The hook runs first so the list is rebuilt before the menu shows it.
void PresetComboBox::showPopup()
{
    if (onShowPopup != nullptr)
        onShowPopup();

    juce::ComboBox::showPopup();
}

//==============================================================================
PresetBox::PresetBox (PresetManager& store)
    : presetManager (store)
{
    comboBox.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (comboBox);
    comboBox.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    comboBox.onChange = [this] { loadSelectedPreset(); };
    // Re-read from disk every time the list opens: another instance may have changed the folder.
    comboBox.onShowPopup = [this] { loadPresetList(); };

    addAndMakeVisible (nextButton);
    addAndMakeVisible (previousButton);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (deleteButton);

    loadPresetList();

    previousButton.onClick = [this] { loadPreviousPreset(); };
    nextButton.onClick = [this] { loadNextPreset(); };

    comboBox.setText (presetManager.getCurrentPresetName(), juce::dontSendNotification);
}

PresetBox::~PresetBox()
{
    comboBox.setLookAndFeel (nullptr);
}

void PresetBox::loadPresetList()
{
    // Clearing and re-selecting without notification keeps a rebuild from triggering onChange and
    // reloading a preset.
    comboBox.clear (juce::dontSendNotification);

    const auto userNames = presetManager.getUserPresets();
    const auto factoryNames = presetManager.getFactoryPresets();

    comboBox.addSectionHeading ("User");
    comboBox.addSeparator();
    comboBox.addItemList (userNames, 1);

    comboBox.addSectionHeading ("Factory");
    comboBox.addSeparator();
    // Item IDs start at 1, which a ComboBox needs because it reserves 0, and the factory IDs
    // continue after the user ones: with three user presets the factory list starts at ID 4.
    comboBox.addItemList (factoryNames, userNames.size() + 1);

    selectCurrentPreset();
}

void PresetBox::selectCurrentPreset()
{
    const auto currentName = presetManager.getCurrentPresetName();

    if (currentName.isEmpty())
        return;

    // Item indices skip headings and separators; the first item with the name wins, so a user
    // preset shadows a factory one of the same name.
    for (int index = 0; index < comboBox.getNumItems(); ++index)
    {
        if (comboBox.getItemText (index) == currentName)
        {
            comboBox.setSelectedItemIndex (index, juce::dontSendNotification);
            return;
        }
    }
}

std::optional<PresetRef> PresetBox::getPresetRefForIndex (int index) const
{
    const auto all = presetManager.getAllPresets();

    if (! juce::isPositiveAndBelow (index, static_cast<int> (all.size())))
        return std::nullopt;

    return all[static_cast<size_t> (index)];
}

void PresetBox::loadSelectedPreset()
{
    if (const auto preset = getPresetRefForIndex (comboBox.getSelectedItemIndex()))
        presetManager.loadPreset (*preset);
}

void PresetBox::loadNextPreset()
{
    const auto selected = comboBox.getSelectedItemIndex();

    // With nothing selected, Next steps from the first preset; the index the manager loaded is
    // selected silently so onChange does not load it again.
    if (const auto current = getPresetRefForIndex (selected < 0 ? 0 : selected))
        comboBox.setSelectedItemIndex (presetManager.loadNextPreset (*current), juce::dontSendNotification);
}

void PresetBox::loadPreviousPreset()
{
    const auto selected = comboBox.getSelectedItemIndex();
    // With nothing selected, Previous steps from the last preset; an empty list gives -1, and
    // nothing happens.
    const auto last = static_cast<int> (presetManager.getAllPresets().size()) - 1;

    if (const auto current = getPresetRefForIndex (selected < 0 ? last : selected))
        comboBox.setSelectedItemIndex (presetManager.loadPreviousPreset (*current), juce::dontSendNotification);
}

void PresetBox::resized()
{
    const Strip strips[] = { { 0.07f, &previousButton }, { 0.01f, nullptr }, { 0.07f, &nextButton },
                             { 0.01f, nullptr },         { 0.5f, &comboBox }, { 0.01f, nullptr },
                             { 0.155f, &saveButton },    { 0.01f, nullptr },  { 0.155f, &deleteButton } };

    auto area = getLocalBounds();

    for (const auto& strip : strips)
    {
        // Each column is a proportion of the whole width, not of what is left: at 1000 px the
        // strips take 70, 10, 70, 10, 500, 10, 155, 10 and 155.
        const auto column = area.removeFromLeft (proportionOfWidth (strip.proportion));

        if (strip.control != nullptr)
            strip.control->setBounds (column);
    }
}
