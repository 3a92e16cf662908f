#pragma once

#include "CompressorGUI.h"
#include "CustomLookAndFeel.h"
#include "KelvoEffectBaseGUI.h"

#include <atomic>
#include <limits>

/** The plug-in window: the frame of KelvoEffectBaseGUI filled with the three section panels (one
    shown at a time, chosen by the two mode switches), the mode switches themselves, the curve
    selector, the spectrum analyser and the per-mode pictures. Over all of that it paints the
    captions, the values of the shown panel, the gain values and the gain-reduction strip.

    It listens to fifteen parameters. A change made on the message thread repaints at once; a
    change made on any other thread (host automation on the audio thread) only sets lock-free
    flags, which the 16 ms timer turns into the repaint and the mode switch: posting a message
    or asking for a repaint would lock, and may allocate, on the caller's thread. */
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

    /** The section panel that the two mode switches choose. */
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
    void showPanelOfCurrentMode();
    void repaintWholeWindow();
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

    // Set by parameter changes made away from the message thread; taken by the timer.
    std::atomic<bool> repaintRequested { false };
    std::atomic<bool> modeUpdateRequested { false };
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    int wholeWindowRepaints = 0;

    // What the gain displays were last asked to show.
    double requestedInGain = std::numeric_limits<double>::quiet_NaN();
    double requestedOutGain = std::numeric_limits<double>::quiet_NaN();
    int requestedStripFill = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
