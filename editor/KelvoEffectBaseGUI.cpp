/*
 * Builds the plug-in window's frame. The constructor makes the top bar and main panel, hooks the
 * preset bar's save and delete buttons to two hidden overlays, sets the look-and-feel and starts a
 * timer that repaints the two main meters. The delete overlay is used both to ask its question and
 * to report a refusal, and its message tells which of the two it is showing; answerDeleteQuestion
 * reads that message to decide what OK does. The concrete editor's resized calls layOutFrame to
 * place the panels and overlays.
 */
#include "KelvoEffectBaseGUI.h"

#include "engine/PluginParameter.h"

namespace
{
// A 16 ms period gives about 60 meter repaints a second.
constexpr int meterRefreshMs = 16;

const juce::Colour topPanelColour { 0xff242832 };
const juce::String versionText { "1.0.2" };
// answerDeleteQuestion compares the overlay's message with this exact string, so every refusal
// text must differ from it.
const juce::String deleteQuestion { "Delete preset?" };
const juce::String factoryPresetKept { "Factory presets cannot be deleted" };
const juce::String noUserPreset { "No user preset to delete" };
const juce::String deleteRefused { "Could not delete preset" };
} // namespace

//==============================================================================
KelvoEffectBaseGUI::TopPanel::TopPanel (KelvoEffectProcessor& processor)
    : effectProcessor (processor)
{
    // paint and resized test the same flag, so the label and bounds appear only with the box.
    if (effectProcessor.oversamplingSelectable)
    {
        addAndMakeVisible (oversamplingBox);
        oversamplingBox.addItemList (qo::oversampling, 1);
    }

    presetBox = std::make_unique<PresetBox> (*effectProcessor.presetManager);
    addAndMakeVisible (*presetBox);
}

KelvoEffectBaseGUI::TopPanel::~TopPanel() = default;

void KelvoEffectBaseGUI::TopPanel::paint (juce::Graphics& g)
{
    g.fillAll (topPanelColour);

    // Maps a horizontal fraction to a box a tenth of the bar's height, starting at its middle: x
    // 0.85 and width 0.1 on a 1000 x 50 bar give 850, 25, 100, 5.
    const auto textBox = [this] (float x, float width) {
        return (juce::Rectangle<float> (x, 0.5f, width, 0.1f) * juce::Point<float> ((float) getWidth(), (float) getHeight())).toNearestInt();
    };

    if (effectProcessor.oversamplingSelectable)
    {
        g.setColour (juce::Colours::white);
        g.drawFittedText ("Oversampling:", textBox (0.85f, 0.1f), juce::Justification::centredRight, 1);
    }

    g.setColour (juce::Colours::lightgrey);
    g.drawFittedText (versionText, textBox (0.01f, 0.2f), juce::Justification::centredLeft, 1);
}

void KelvoEffectBaseGUI::TopPanel::resized()
{
    presetBox->setBoundsRelative (0.288f, 0.2f, 0.3f, 0.7f);

    if (effectProcessor.oversamplingSelectable)
        oversamplingBox.setBoundsRelative (0.92f, 0.17f, 0.1f, 0.82f);
}

//==============================================================================
KelvoEffectBaseGUI::MainPanel::MainPanel (KelvoEffectProcessor& processor, juce::Image picture)
    : effectProcessor (processor),
      backgroundImage (std::move (picture))
{
    inputMeter = std::make_unique<VUMeter> (effectProcessor.inputLevelLeft, effectProcessor.inputLevelRight, false);
    outputMeter = std::make_unique<VUMeter> (effectProcessor.outputLevelLeft, effectProcessor.outputLevelRight, false);
    addAndMakeVisible (*inputMeter);
    addAndMakeVisible (*outputMeter);

    auto& state = effectProcessor.getState();
    inGainSlider = std::make_unique<VerticalSlider> (state, VerticalSlider::Gain, "inGain");
    outGainSlider = std::make_unique<VerticalSlider> (state, VerticalSlider::Gain, "outGain");
    addAndMakeVisible (*inGainSlider);
    addAndMakeVisible (*outGainSlider);
}

KelvoEffectBaseGUI::MainPanel::~MainPanel() = default;

void KelvoEffectBaseGUI::MainPanel::paint (juce::Graphics& g)
{
    // A picture that failed to decode is invalid and is skipped, leaving nothing behind the
    // children.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
}

void KelvoEffectBaseGUI::MainPanel::resized()
{
    // The two sides are not mirror images: the output meter and fader are taller, and the
    // output fader starts above its meter while the input fader starts below its own.
    inputMeter->setBoundsRelative (0.0615f, 0.115f, 0.014f, 0.73f);
    inGainSlider->setBoundsRelative (0.064f, 0.12f, 0.01f, 0.73f);
    outputMeter->setBoundsRelative (0.929f, 0.12f, 0.014f, 0.75f);
    outGainSlider->setBoundsRelative (0.931f, 0.11f, 0.01f, 0.75f);
}

//==============================================================================
KelvoEffectBaseGUI::KelvoEffectBaseGUI (KelvoEffectProcessor& effectProcessor, juce::Image backgroundImage)
    : juce::AudioProcessorEditor (effectProcessor),
      topPanel (effectProcessor),
      mainPanel (effectProcessor, std::move (backgroundImage))
{
    addAndMakeVisible (topPanel);
    addAndMakeVisible (mainPanel);

    // topPanel is built in the initialiser list, so its constructor has made the preset bar before
    // this body runs.
    auto& presetBox = *topPanel.presetBox;
    savePresetOverlay = std::make_unique<SavePresetOverlay> (presetBox, *effectProcessor.presetManager);

    deleteOverlay = std::make_unique<PresetActionOverlay>();
    deleteOverlay->message = deleteQuestion;
    // OK runs answerDeleteQuestion, which acts on the overlay's current message; Cancel only hides
    // the overlay.
    deleteOverlay->handleOkButton = [this] { answerDeleteQuestion(); };
    deleteOverlay->handleCancelButton = [this] { deleteOverlay->setVisible (false); };

    presetBox.saveButton.onClick = [this] { showSaveDialog(); };
    presetBox.deleteButton.onClick = [this] { showDeleteQuestion(); };

    // Added hidden and after the panels, so they lie above them; toFront on showing keeps them
    // there.
    addChildComponent (*savePresetOverlay);
    addChildComponent (*deleteOverlay);

    setLookAndFeel (&lookAndFeel);
    startTimer (meterRefreshMs);
}

KelvoEffectBaseGUI::~KelvoEffectBaseGUI()
{
    // Cleared in the body, before any member is destroyed: lookAndFeel is the last member
    // declared, so it is destroyed first, while the panels and overlays still exist.
    setLookAndFeel (nullptr);
}

// The two panels cover the whole window between them, so the editor itself paints nothing.
void KelvoEffectBaseGUI::paint (juce::Graphics&)
{
}

void KelvoEffectBaseGUI::resized()
{
    layOutFrame();
}

void KelvoEffectBaseGUI::layOutFrame()
{
    topPanel.setBoundsRelative (0.0f, 0.0f, 1.0f, 0.1f);
    mainPanel.setBoundsRelative (0.0f, 0.1f, 1.0f, 0.9f);
    // The overlays keep full-window bounds while hidden, so showing one needs no layout.
    savePresetOverlay->setBounds (0, 0, getWidth(), getHeight());
    deleteOverlay->setBounds (0, 0, getWidth(), getHeight());
}

void KelvoEffectBaseGUI::timerCallback()
{
    mainPanel.inputMeter->repaint();
    mainPanel.outputMeter->repaint();
}

PresetManager& KelvoEffectBaseGUI::presetManager() const
{
    // Reached through the top panel's reference, since the frame keeps no processor reference of
    // its own.
    return *topPanel.effectProcessor.presetManager;
}

void KelvoEffectBaseGUI::showSaveDialog()
{
    // Prefills the field with the current preset's name; true makes the editor send its change
    // notification.
    savePresetOverlay->presetNameEditor.setText (presetManager().getCurrentPresetName(), true);
    savePresetOverlay->setVisible (true);
    savePresetOverlay->toFront (false);
}

void KelvoEffectBaseGUI::showDeleteQuestion()
{
    // The message is reset on every opening, since a refusal from the last attempt may still be
    // there and would make OK just close.
    deleteOverlay->setMessage (deleteQuestion);
    deleteOverlay->setVisible (true);
    deleteOverlay->toFront (false);
}

void KelvoEffectBaseGUI::answerDeleteQuestion()
{
    // After a refusal the box only tells why: asking again would be refused again, so OK closes
    // it as Cancel does. The next opening asks afresh.
    if (deleteOverlay->message != deleteQuestion)
    {
        deleteOverlay->setVisible (false);
        return;
    }

    // The list is reloaded whether or not the deletion worked, so the bar follows the store either
    // way.
    const auto refusal = deleteCurrentUserPreset();
    topPanel.presetBox->loadPresetList();

    // On a refusal the box stays open with the reason, which the next OK treats as a notice.
    if (refusal.isEmpty())
        deleteOverlay->setVisible (false);
    else
        deleteOverlay->setMessage (refusal);
}

juce::String KelvoEffectBaseGUI::deleteCurrentUserPreset()
{
    auto& store = presetManager();

    // A name that a factory preset carries is taken for that preset, also when it came with a
    // host's state: only a preset known to be the user's is ever deleted.
    if (! store.currentPresetIsUserPreset())
        return store.getFactoryPresets().contains (store.getCurrentPresetName()) ? factoryPresetKept : noUserPreset;

    // A deletion the store refuses becomes a reason string; an empty string means the preset is
    // gone.
    if (! store.deletePreset (store.getCurrentPresetName()))
        return deleteRefused;

    return {};
}
