#pragma once

#include "presets/PresetBoxLookAndFeel.h"

#include <functional>

/** A yes/no question laid over the whole editor: a rounded box with a message and the buttons
    "Cancel" and "OK". It covers the editor so that every click lands on it; clicks outside its
    buttons do nothing. Starts hidden; its owner shows and hides it. Message thread only. */
class PresetActionOverlay : public juce::Component
{
public:
    PresetActionOverlay();
    ~PresetActionOverlay() override;

    /** Changes the question, also while it is shown (for example to say that the action failed). */
    void setMessage (const juce::String& newMessage);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Looked up when the button is clicked, so a handler set later takes effect. */
    std::function<void()> handleOkButton = [] {};
    std::function<void()> handleCancelButton = [] {};
    juce::String message;

    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton okButton { "OK" };

protected:
    /** The box's text font: the context's current font, spaced out a little. */
    static juce::Font textFontOf (const juce::Graphics& g);

    static constexpr juce::uint32 messageColour = 0xFFFF6400;

    PresetBoxLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetActionOverlay)
};
