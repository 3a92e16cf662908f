#pragma once

#include "CustomLookAndFeel.h"
#include "Analyzer.h"
#include "VUMeter.h"
#include "controls/VerticalSlider.h"
#include "engine/KelvoEffectProcessor.h"
#include "presets/PresetBox.h"
#include "presets/PresetActionOverlay.h"
#include "presets/SavePresetOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The frame of the plug-in window: a top bar with the preset bar, a main panel with the
    background picture, the input and output meters and their gain faders, and the two preset
    dialogs laid over the whole window. The concrete editor fills the main panel in and decides
    what an asynchronous update does (it switches channel modes).

    Its parts are public because the concrete editor and the window's tests reach them directly. */
class KelvoEffectBaseGUI : public juce::AudioProcessorEditor,
                           public juce::Timer,
                           public juce::AsyncUpdater
{
public:
    KelvoEffectBaseGUI (KelvoEffectProcessor& effectProcessor, juce::Image backgroundImage);
    ~KelvoEffectBaseGUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** The bar along the top: the preset bar, and an oversampling selector that is shown only
        when the processor allows it. */
    class TopPanel : public juce::Component
    {
    public:
        explicit TopPanel (KelvoEffectProcessor& effectProcessor);
        ~TopPanel() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        KelvoEffectProcessor& effectProcessor;
        std::unique_ptr<PresetBox> presetBox;
        juce::ComboBox oversamplingBox;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> oversamplingAttachment;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopPanel)
    };

    /** The area below the bar: the picture of the current mode, the analyser behind the section
        panel, and the two main meters with the gain faders in front of them. */
    class MainPanel : public juce::Component
    {
    public:
        MainPanel (KelvoEffectProcessor& effectProcessor, juce::Image backgroundImage);
        ~MainPanel() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        KelvoEffectProcessor& effectProcessor;
        juce::Image backgroundImage;
        std::unique_ptr<SpectrumAnalyzer> analyser;
        std::unique_ptr<VUMeter> inputMeter;
        std::unique_ptr<VUMeter> outputMeter;
        std::unique_ptr<VerticalSlider> inGainSlider;
        std::unique_ptr<VerticalSlider> outGainSlider;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
    };

    TopPanel topPanel;
    MainPanel mainPanel;

    /** Where the input and output gains are written under their meters; set by the concrete
        editor's layout. */
    juce::Rectangle<int> inValueArea;
    juce::Rectangle<int> outValueArea;

    std::unique_ptr<SavePresetOverlay> savePresetOverlay;
    std::unique_ptr<PresetActionOverlay> deleteOverlay;
    CustomLookAndFeel lookAndFeel;

protected:
    /** Places the two panels and the dialogs over the whole window. */
    void layOutFrame();

private:
    PresetManager& presetManager() const;
    void showSaveDialog();
    void showDeleteQuestion();
    void answerDeleteQuestion();

    /** Deletes the current user preset; returns why it was refused, or "" when it is gone. */
    juce::String deleteCurrentUserPreset();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvoEffectBaseGUI)
};
