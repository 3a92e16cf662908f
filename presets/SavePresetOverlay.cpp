#include "SavePresetOverlay.h"

namespace
{
    constexpr juce::uint32 fieldColour = 0xFF14161A;
    constexpr float fieldCornerSize = 5.0f;
    constexpr float fieldFontHeight = 18.0f;

    /** The field's background stands this far above the field itself. */
    constexpr int fieldBackgroundRaise = 3;
    constexpr int titleTop = 65;
} // namespace

SavePresetOverlay::SavePresetOverlay (PresetBox& bar, PresetManager& store)
    : presetManager (store),
      presetBox (bar)
{
    addChildComponent (overwriteOverlay);
    overwriteOverlay.message = "Overwrite preset?";
    overwriteOverlay.handleOkButton = [this] { confirmOverwrite(); };
    overwriteOverlay.handleCancelButton = [this] { cancelOverwrite(); };

    addAndMakeVisible (presetNameEditor);
    presetNameEditor.setLookAndFeel (&lookAndFeel);
    presetNameEditor.setFont (juce::Font (fieldFontHeight));

    presetNameEditor.onTextChange = [this] { nameChanged(); };

    okButton.onClick = [this] { saveTypedName(); };
    cancelButton.onClick = [this] { setVisible (false); };

    enableOkForName();
}

SavePresetOverlay::~SavePresetOverlay()
{
    presetNameEditor.setLookAndFeel (nullptr);
}

juce::String SavePresetOverlay::typedName() const
{
    return presetNameEditor.getText().trim();
}

void SavePresetOverlay::enableOkForName()
{
    okButton.setEnabled (typedName().isNotEmpty());
}

void SavePresetOverlay::nameChanged()
{
    saveError.clear();
    repaint();
    enableOkForName();

    // Typed or pasted: the field is set again without them, which runs this once more.
    const auto text = presetNameEditor.getText();
    const auto cleaned = text.removeCharacters (forbiddenCharacters);

    if (cleaned != text)
        presetNameEditor.setText (cleaned, true);
}

void SavePresetOverlay::saveTypedName()
{
    const auto name = typedName();

    // The file on disk decides, not the list: on a volume that ignores case, "drums" would
    // replace "Drums.preset".
    if (presetManager.hasUserPresetFile (name))
    {
        overwriteOverlay.setVisible (true);
        return;
    }

    if (saveAs (name))
        setVisible (false);
}

void SavePresetOverlay::confirmOverwrite()
{
    const auto saved = saveAs (typedName());
    overwriteOverlay.setVisible (false);

    if (saved)
        setVisible (false);
}

void SavePresetOverlay::cancelOverwrite()
{
    overwriteOverlay.setVisible (false);
    setVisible (false);
}

bool SavePresetOverlay::saveAs (const juce::String& name)
{
    if (! presetManager.savePreset (name))
    {
        saveError = saveFailedMessage;
        repaint();

        // Back to the name, which is what the user can change (the click moved the focus to OK).
        presetNameEditor.grabKeyboardFocus();
        return false;
    }

    presetBox.loadPresetList();
    return true;
}

void SavePresetOverlay::visibilityChanged()
{
    if (! isVisible())
        return;

    // The editor sets the name with a notification, which does not come when the text is
    // unchanged: what the dialog shows must not depend on it.
    saveError.clear();
    enableOkForName();
    presetNameEditor.grabKeyboardFocus();
}

void SavePresetOverlay::paint (juce::Graphics& g)
{
    PresetActionOverlay::paint (g);

    const auto field = presetNameEditor.getBounds();

    g.setColour (juce::Colour (fieldColour));
    g.fillRoundedRectangle (field.translated (0, -fieldBackgroundRaise).toFloat(), fieldCornerSize);

    g.setFont (textFontOf (g));
    g.setColour (juce::Colours::white);
    g.drawFittedText ("Save preset", field.withY (titleTop), juce::Justification::centred, 1);

    if (saveError.isNotEmpty())
    {
        const auto belowField = field.withTop (field.getBottom()).withBottom (okButton.getY());

        g.setColour (juce::Colour (messageColour));
        g.drawFittedText (saveError, belowField, juce::Justification::centred, 1);
    }
}

void SavePresetOverlay::resized()
{
    PresetActionOverlay::resized();

    presetNameEditor.setBoundsRelative (0.33f, 0.4f, 0.35f, 0.1f);

    overwriteOverlay.setBounds (getLocalBounds());
    overwriteOverlay.toFront (false);
}
