#include "PluginEditor.h"

#include "PanelPicture.h"
#include "engine/PluginParameter.h"
#include "engine/PluginProcessor.h"
#include "resources/KelvoBinaryData.h"

#include <cmath>

namespace juce
{
// Added to the framework by cmake/juce-patches/06-parameter-attachment-without-messages-from-other-threads.patch:
// hands the values that parameter attachments recorded away from the message thread to their
// controls.
void deliverRecordedParameterAttachmentValues();
} // namespace juce

namespace
{
namespace Colour
{
    const juce::Colour gainValue { 0xffffffff };
    const juce::Colour stripBackground { 0xff2e303c };
    const juce::Colour stripFill { 0xfffa9673 };
    const juce::Colour caption { 0xfff5f5f5 };
    const juce::Colour value { 0xfff96565 };
    const juce::Colour modeName { 0xfffa9673 };
    const juce::Colour knobValue { 0xffd2d2d2 };
} // namespace Colour

constexpr float textHeight = 11.0f;

/** The vertical gain-reduction strip, as fractions of the window. */
const juce::Rectangle<float> gainReductionStrip { 0.467f, 0.295f, 0.006f, 0.382f };

/** Captions, each centred in a box given as fractions of the window. */
const struct
{
    const char* text;
    juce::Rectangle<float> box;
} captions[] = {
    { "Thresh", { 0.309f, 0.235f, 0.05f, 0.005f } },
    { "GR", { 0.446f, 0.235f, 0.05f, 0.005f } },
    { "Compression:", { 0.48f, 0.23f, 0.1f, 0.005f } },
    { "Knee:", { 0.695f, 0.72f, 0.05f, 0.005f } },
    { "Compression Ratio:", { 0.333f, 0.845f, 0.12f, 0.005f } },
    { "Auto Makeup:", { 0.55f, 0.845f, 0.09f, 0.005f } },
    { "Sidechain:", { 0.665f, 0.845f, 0.09f, 0.005f } },
    { "Out:", { 0.705f, 0.23f, 0.05f, 0.005f } },
};

/** The main panel's bounds in the fixed window, as the base's layout rounds them. */
juce::Rectangle<int> mainPanelBounds()
{
    return (juce::Rectangle<float> (0.0f, 0.1f, 1.0f, 0.9f)
            * juce::Point<float> ((float) PluginEditor::windowWidth, (float) PluginEditor::windowHeight))
        .toNearestInt();
}

juce::Image panelPicture (const char* data, int size)
{
    return decodePanelPicture (data, (size_t) size, mainPanelBounds(), mainDisplayScale());
}

juce::String valueTextOf (juce::Slider& slider)
{
    return slider.getTextFromValue (slider.getValue());
}
} // namespace

const juce::StringArray PluginEditor::listenedParameterIds {
    "midSideMode", "midSideProcess", "stereoThreshold", "sideThreshold", "midThreshold",
    "stereoRatio", "sideRatio", "midRatio", "stereoAutoGain", "sideAutoGain",
    "midAutoGain", "stereoMakeUp", "sideMakeUp", "midMakeUp", "outGain"
};

PluginEditor::PluginEditor (KelvoEffectProcessor& processorToEdit)
    : KelvoEffectBaseGUI (processorToEdit, panelPicture (BinaryData::KelvoCompBackground_png, BinaryData::KelvoCompBackground_pngSize)),
      gainReductionSource (&dynamic_cast<PluginProcessor&> (processorToEdit).gainReductionDb),
      effectProcessor (processorToEdit),
      apvts (processorToEdit.getState()),
      stereoGUI (apvts, CompressorGUI::Stereo, processorToEdit.inputLevelLeft, processorToEdit.inputLevelRight),
      midGUI (apvts, CompressorGUI::Mid, processorToEdit.inputLevelLeft, processorToEdit.inputLevelRight),
      sideGUI (apvts, CompressorGUI::Side, processorToEdit.inputLevelLeft, processorToEdit.inputLevelRight),
      midSideModeParameter (*apvts.getParameter ("midSideMode")),
      midSideProcessParameter (*apvts.getParameter ("midSideProcess")),
      outGainValue (*apvts.getRawParameterValue ("outGain"))
{
    stereoImage = panelPicture (BinaryData::KelvoCompStereo_png, BinaryData::KelvoCompStereo_pngSize);
    midImage = panelPicture (BinaryData::KelvoCompMid_png, BinaryData::KelvoCompMid_pngSize);
    sideImage = panelPicture (BinaryData::KelvoCompSide_png, BinaryData::KelvoCompSide_pngSize);

    midSideModeButton = std::make_unique<ImageToggleButton> (apvts, "midSideMode", ImageToggleButton::Large);
    addAndMakeVisible (*midSideModeButton);
    midSideProcessButton = std::make_unique<ImageToggleButton> (apvts, "midSideProcess", ImageToggleButton::Large);
    addAndMakeVisible (*midSideProcessButton);

    mainPanel.addChildComponent (stereoGUI);
    mainPanel.addChildComponent (midGUI);
    mainPanel.addChildComponent (sideGUI);

    for (const auto& id : listenedParameterIds)
        effectProcessor.getState().addParameterListener (id, this);

    mainPanel.analyser = std::make_unique<SpectrumAnalyzer> (&effectProcessor.inputFifo, &effectProcessor.outputFifo, effectProcessor.sampleRate, false);
    mainPanel.analyser->leaveTicksToOwner();
    mainPanel.addAndMakeVisible (*mainPanel.analyser);

    addAndMakeVisible (curveBox);
    curveBox.setLookAndFeel (&curveLookAndFeel);
    curveBox.addItemList (qo::compressorCurves, 1);
    curveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, "curve", curveBox);

    topPanel.oversamplingAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, "oversampling", topPanel.oversamplingBox);

    triggerAsyncUpdate();
    setSize (windowWidth, windowHeight);

    // The pictures and the knobs' frames are made by now (the knobs make theirs as they are laid out).
    returnFreedDecodingMemory();
}

PluginEditor::~PluginEditor()
{
    curveBox.setLookAndFeel (nullptr);

    for (const auto& id : listenedParameterIds)
        effectProcessor.getState().removeParameterListener (id, this);
}

void PluginEditor::paint (juce::Graphics&)
{
}

juce::Rectangle<int> PluginEditor::relativeArea (juce::Rectangle<float> fractionOfWindow) const
{
    return (fractionOfWindow * juce::Point<float> ((float) getWidth(), (float) getHeight())).toNearestInt();
}

void PluginEditor::resized()
{
    layOutFrame();

    stereoGUI.setBoundsRelative (0.1f, 0.08f, 0.8f, 0.85f);
    midGUI.setBounds (stereoGUI.getBounds());
    sideGUI.setBounds (stereoGUI.getBounds());
    mainPanel.analyser->setBoundsRelative (0.47f, 0.195f, 0.325f, 0.46f);

    midSideModeButton->setBoundsRelative (0.815f, 0.21f, 0.065f, 0.195f);
    midSideProcessButton->setBoundsRelative (0.815f, 0.475f, 0.065f, 0.195f);
    curveBox.setBoundsRelative (0.458f, 0.7f, 0.028f, 0.06f);

    inValueArea = relativeArea ({ 0.043f, 0.895f, 0.05f, 0.04f });
    outValueArea = relativeArea ({ 0.91f, 0.895f, 0.05f, 0.04f });
}

CompressorGUI& PluginEditor::getVisiblePanel() noexcept
{
    // Until the first update shows one, the panel it will show.
    return shownPanel != nullptr ? *shownPanel : panelOfCurrentMode();
}

CompressorGUI& PluginEditor::panelOfCurrentMode() noexcept
{
    // The parameters' own values, set before any listener hears of a change: the switches'
    // states and the tree's copies follow later, in an order of the framework's.
    if (midSideModeParameter.getValue() < 0.5f)
        return stereoGUI;

    return midSideProcessParameter.getValue() < 0.5f ? midGUI : sideGUI;
}

juce::Rectangle<int> PluginEditor::getGainReductionStripArea() const
{
    return relativeArea (gainReductionStrip);
}

void PluginEditor::timerCallback()
{
    // Everything the window does every 16 ms happens in this one tick: each tick of a timer
    // wakes the message thread, and a plug-in's wakes the host's as well.
    juce::deliverRecordedParameterAttachmentValues();
    mainPanel.analyser->timerCallback();

    // Changes made away from the message thread arrive here, at most 16 ms late. The flag alone
    // cannot be trusted: a change that comes between the delivery above and the flag's read
    // would be painted with the controls' old values, and a flag taken by a tick that came
    // before the value was recorded leaves nothing for the tick that delivers it. What the
    // window shows is compared with what it would show now instead, whatever the order.
    const auto parameterChangedElsewhere = repaintRequested.exchange (false, std::memory_order_acq_rel);
    showPanelOfCurrentMode();

    if (parameterChangedElsewhere || currentPanelTexts() != requestedPanelTexts)
        repaintWholeWindow();

    // The frame's own tick: the two main meters.
    KelvoEffectBaseGUI::timerCallback();

    auto& panel = getVisiblePanel();
    panel.repaint (panel.meter.getBounds());

    repaintGainDisplaysThatChanged();
}

void PluginEditor::repaintGainDisplaysThatChanged()
{
    // The gain values and the strip change far less often than the meters: each is repainted
    // when what it shows has changed since its last repaint was asked for.
    const auto inGain = mainPanel.inGainSlider->getValue();
    const auto outGain = mainPanel.outGainSlider->getValue();
    const auto stripFill = gainReductionFillHeight();

    if (inGain != requestedInGain)
        repaint (inValueArea);

    if (outGain != requestedOutGain)
        repaint (outValueArea);

    if (stripFill != requestedStripFill)
        repaint (getGainReductionStripArea());

    requestedInGain = inGain;
    requestedOutGain = outGain;
    requestedStripFill = stripFill;
}

int PluginEditor::gainReductionFillHeight() const
{
    // The fill hangs from the top of the strip: -100 dB fills all of it, 0 dB and above nothing.
    const auto reductionDb = gainReductionSource->get();
    const auto fraction = juce::jmax (0.0f, reductionDb * -gainReductionStrip.getHeight() * 0.01f);
    return juce::roundToInt ((float) getHeight() * fraction);
}

void PluginEditor::parameterChanged (const juce::String& parameterID, float)
{
    if (isOnMessageThread())
    {
        if (parameterID.equalsIgnoreCase ("midSideMode") || parameterID.equalsIgnoreCase ("midSideProcess"))
            triggerAsyncUpdate();

        repaintWholeWindow();
        return;
    }

    // Host automation, possibly on the audio thread: only a lock-free flag, never a message.
    repaintRequested.store (true, std::memory_order_release);
}

bool PluginEditor::isOnMessageThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == messageThread;
}

void PluginEditor::handleAsyncUpdate()
{
    showPanelOfCurrentMode();
}

void PluginEditor::showPanelOfCurrentMode()
{
    auto& panel = panelOfCurrentMode();

    if (&panel == shownPanel)
        return;

    shownPanel = &panel;

    for (auto* each : { &stereoGUI, &midGUI, &sideGUI })
        each->setVisible (each == &panel);

    midSideProcessButton->setEnabled (&panel != &stereoGUI);
    mainPanel.backgroundImage = &panel == &sideGUI ? sideImage : &panel == &midGUI ? midImage : stereoImage;

    // The analyser lies behind the panel's controls; the meters and faders stay in front.
    panel.toBack();
    mainPanel.analyser->toBack();

    // The panel's area holds the picture's part that changes and every text over the panels:
    // repainted, it shows what they are now.
    repaint (getLocalArea (&panel, panel.getLocalBounds()));
    requestedPanelTexts = currentPanelTexts();
}

void PluginEditor::repaintWholeWindow()
{
    ++wholeWindowRepaints;
    repaint();

    // The panel's name, which the texts hold, also tells which picture is painted.
    requestedPanelTexts = currentPanelTexts();
}

juce::String PluginEditor::panelText (PanelText text)
{
    auto& panel = getVisiblePanel();

    switch (text)
    {
        case PanelText::threshold: return valueTextOf (*panel.thresholdKnob);
        case PanelText::makeUp: return valueTextOf (*panel.makeUpKnob);
        case PanelText::ratio: return valueTextOf (*panel.ratioKnob);
        case PanelText::autoMakeUp: return panel.autoGainButton->getToggleState() ? "Enabled" : "Disabled";
        case PanelText::outputGain: return outputGainText (outGainValue.load());
        case PanelText::modeName: return &panel == &sideGUI ? "Side" : &panel == &midGUI ? "Mid" : "Stereo";
    }

    return {};
}

PluginEditor::PanelTexts PluginEditor::currentPanelTexts()
{
    static_assert (static_cast<size_t> (PanelText::modeName) + 1 == numPanelTexts, "one text for each PanelText");
    PanelTexts texts;

    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = panelText (static_cast<PanelText> (i));

    return texts;
}

juce::String PluginEditor::outputGainText (float linearGain)
{
    auto decibels = -100.0f;

    if (linearGain > 0.0f)
        decibels = juce::jmax (-100.0f, 20.0f * std::log10 (linearGain));

    return juce::String (decibels, 2) + " dB";
}

//==============================================================================
template <typename MakeText>
void PluginEditor::drawCentred (juce::Graphics& g, juce::Rectangle<int> box, const MakeText& makeText)
{
    // The boxes are only a few pixels high: the glyphs overflow them equally above and below,
    // so a box's vertical middle is where the text's middle lies. A repaint that leaves the box
    // out writes nothing there, so the text (a value's, made anew each time) is not even made.
    if (g.clipRegionIntersects (box))
        g.drawFittedText (makeText(), box, juce::Justification::centred, 1);
}

void PluginEditor::paintOverChildren (juce::Graphics& g)
{
    g.setFont (g.getCurrentFont().withHeight (textHeight));

    // A dialog covers the window: its box is all that is written.
    if (savePresetOverlay->isVisible() || deleteOverlay->isVisible())
        return;

    paintGainValues (g);
    paintGainReductionStrip (g);
    paintCaptions (g);
    paintPanelValues (g);
}

void PluginEditor::paintGainValues (juce::Graphics& g)
{
    g.setColour (Colour::gainValue);
    drawCentred (g, inValueArea, [this] { return valueTextOf (*mainPanel.inGainSlider); });
    drawCentred (g, outValueArea, [this] { return valueTextOf (*mainPanel.outGainSlider); });
}

void PluginEditor::paintGainReductionStrip (juce::Graphics& g)
{
    const auto strip = getGainReductionStripArea();
    g.setColour (Colour::stripBackground);
    g.fillRect (strip);
    g.setColour (Colour::stripFill);
    g.fillRect (strip.withHeight (gainReductionFillHeight()));
}

void PluginEditor::paintCaptions (juce::Graphics& g)
{
    g.setColour (Colour::caption);

    const auto curveBounds = curveBox.getBounds().toFloat();
    g.drawText ("Curve", curveBounds.translated (-curveBounds.getWidth() - 2.0f, 0.0f), juce::Justification::right, true);

    for (const auto& caption : captions)
        drawCentred (g, relativeArea (caption.box), [&caption] { return juce::String (caption.text); });
}

void PluginEditor::paintPanelValues (juce::Graphics& g)
{
    const struct
    {
        juce::Colour colour;
        juce::Rectangle<float> box;
        PanelText text;
    } values[] = {
        { Colour::value, { 0.37f, 0.845f, 0.15f, 0.005f }, PanelText::ratio },
        { Colour::value, { 0.306f, 0.27f, 0.05f, 0.005f }, PanelText::threshold },
        { Colour::value, { 0.73f, 0.23f, 0.05f, 0.005f }, PanelText::outputGain },
        { Colour::modeName, { 0.54f, 0.23f, 0.1f, 0.005f }, PanelText::modeName },
        { Colour::value, { 0.57f, 0.845f, 0.15f, 0.005f }, PanelText::autoMakeUp },
        // The threshold and make-up once more, in grey under their knobs.
        { Colour::knobValue, { 0.121f, 0.474f, 0.05f, 0.01f }, PanelText::threshold },
        { Colour::knobValue, { 0.122f, 0.823f, 0.05f, 0.01f }, PanelText::makeUp },
    };

    for (const auto& value : values)
    {
        g.setColour (value.colour);
        drawCentred (g, relativeArea (value.box), [this, &value] { return panelText (value.text); });
    }
}
