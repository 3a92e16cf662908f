#pragma once

#include "CompressorGUI.h"
#include "CustomLookAndFeel.h"
#include "KelvoEffectBaseGUI.h"

#include <array>
#include <atomic>
#include <limits>

/** The plug-in window: the frame of KelvoEffectBaseGUI filled with the three section panels (one
    shown at a time, chosen by the two mode switches), the mode switches themselves, the curve
    selector, the spectrum analyser and the per-mode pictures. Over all of that it paints the
    captions, the values of the shown panel, the gain values and the gain-reduction strip.

    It listens to fifteen parameters. A change made on the message thread repaints at once, and
    one of the two mode parameters also posts the asynchronous update that switches the panel; a
    change made on any other thread (host automation on the audio thread) only sets a lock-free
    flag, which the 16 ms timer turns into the repaint: posting a message or asking for a repaint
    would lock, and may allocate, on the caller's thread.

    Such a change reaches the window in two halves, in an order the framework chooses: the
    controls' attachments record the value, which the tick hands to the controls, and the flag.
    Either half may come in the middle of a tick. So the tick does not trust the flag alone: it
    also shows the panel that the mode parameters choose when another one is shown, and repaints
    when the texts it writes, made from the controls, differ from those of its last repaint. */
class PluginEditor : public KelvoEffectBaseGUI,
                     public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int windowWidth = 1250;
    static constexpr int windowHeight = 375;

    explicit PluginEditor (KelvoEffectProcessor& effectProcessor);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    /** The section panel shown: the one the two mode parameters chose when the window last
        looked at them. */
    CompressorGUI& getVisiblePanel() noexcept;

    /** The window rectangle of the vertical gain-reduction strip. */
    juce::Rectangle<int> getGainReductionStripArea() const;

    /** The output gain as the window writes it: decibels with two decimals, -100 dB at most
        down ("12.04 dB" for 4.0, "-100.00 dB" for 0). */
    static juce::String outputGainText (float linearGain);

    /** How many times a parameter change has asked for a repaint of the whole window. */
    int getWholeWindowRepaintCount() const noexcept { return wholeWindowRepaints; }

    /** The ids the window listens to, in the order it registers them. */
    static const juce::StringArray listenedParameterIds;

    juce::Atomic<float>* gainReductionSource;
    KelvoEffectProcessor& effectProcessor;
    juce::AudioProcessorValueTreeState& apvts;
    juce::Image stereoImage;
    juce::Image midImage;
    juce::Image sideImage;
    CompressorGUI stereoGUI;
    CompressorGUI midGUI;
    CompressorGUI sideGUI;
    std::unique_ptr<ImageToggleButton> midSideModeButton;
    std::unique_ptr<ImageToggleButton> midSideProcessButton;
    juce::ComboBox curveBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> curveAttachment;
    CustomLookAndFeel curveLookAndFeel;

private:
    /** The texts written over the panels that change with the parameters. */
    enum class PanelText
    {
        threshold,
        makeUp,
        ratio,
        autoMakeUp,
        outputGain,
        modeName
    };

    static constexpr size_t numPanelTexts = 6;
    using PanelTexts = std::array<juce::String, numPanelTexts>;

    CompressorGUI& panelOfCurrentMode() noexcept;
    void showPanelOfCurrentMode();
    void repaintWholeWindow();
    juce::String panelText (PanelText text);
    PanelTexts currentPanelTexts();
    void paintGainValues (juce::Graphics& g);
    void paintGainReductionStrip (juce::Graphics& g);
    void paintCaptions (juce::Graphics& g);
    void paintPanelValues (juce::Graphics& g);
    void repaintGainDisplaysThatChanged();
    int gainReductionFillHeight() const;

    /** Writes the text that `makeText` makes centred in `box`. */
    template <typename MakeText>
    static void drawCentred (juce::Graphics& g, juce::Rectangle<int> box, const MakeText& makeText);

    /** The window rectangle at the given fractions of its size, rounded as the layout rounds. */
    juce::Rectangle<int> relativeArea (juce::Rectangle<float> fractionOfWindow) const;

    /** True on the thread the window was made on: the message thread. Told without asking the
        framework, which locks a mutex to answer. */
    bool isOnMessageThread() const noexcept;

    juce::RangedAudioParameter& midSideModeParameter;
    juce::RangedAudioParameter& midSideProcessParameter;
    const std::atomic<float>& outGainValue;
    CompressorGUI* shownPanel = nullptr;

    // Set by parameter changes made away from the message thread; taken by the timer.
    std::atomic<bool> repaintRequested { false };
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    int wholeWindowRepaints = 0;

    // What the texts over the panels were when the last whole-window repaint was asked for.
    PanelTexts requestedPanelTexts;

    // What the gain displays were last asked to show.
    double requestedInGain = std::numeric_limits<double>::quiet_NaN();
    double requestedOutGain = std::numeric_limits<double>::quiet_NaN();
    int requestedStripFill = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
