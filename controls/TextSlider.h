#pragma once

#include "HorizontalSlider.h"

/** One parameter's value as a short line of text that is changed by typing. While the text is
    edited, a small fader on the same parameter hangs below it on the plug-in editor window, so
    the value can be dragged as well; without a plug-in editor among its parents the text is
    edited alone. Shows and reads the parameter's own value texts. Message thread only. */
class TextSlider : public juce::Label,
                   private juce::Slider::Listener
{
public:
    /** `popupXOffset` shifts the pop-up sideways from the position centred under the text; -1 counts as 0. */
    TextSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, int popupXOffset);
    ~TextSlider() override;

    void resized() override;
    void moved() override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

    /** Shows the parameter's value text, in the open text editor while the text is being edited. */
    void updateText();

    static constexpr int popupWidth = 100;
    static constexpr int popupHeight = 25;
    static constexpr int popupGap = 5;
    static constexpr int maximumTypedLength = 5;
    static constexpr const char* typeableCharacters = "1234567890.";
    static constexpr const char* textColourCode = "FFF96565";
    static constexpr float fontHeight = 11.0f;

protected:
    void editorShown (juce::TextEditor* textEditor) override;
    void editorAboutToBeHidden (juce::TextEditor* textEditor) override;

private:
    void sliderValueChanged (juce::Slider* changedSlider) override;

    void placePopup();
    void closePopup();
    void showValueTextLater();

    std::unique_ptr<juce::Component> popup;
    HorizontalSlider slider;
    int popupXOffset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSlider)
};
