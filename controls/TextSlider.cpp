#include "TextSlider.h"

TextSlider::TextSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, int xOffset)
    : juce::Label ({}, {}),
      slider (apvts, parameterID),
      popupXOffset (xOffset)
{
    // Losing the focus applies the typed text instead of discarding it.
    setEditable (true, false, false);
    slider.addListener (this);
    sliderValueChanged (&slider);
    setFont (getFont().withHeight (fontHeight));
    setColour (juce::Label::textColourId, juce::Colour::fromString (textColourCode));
}

TextSlider::~TextSlider()
{
    slider.removeListener (this);
}

void TextSlider::updateText()
{
    const auto text = slider.getTextFromValue (slider.getValue());

    if (auto* textEditor = getCurrentTextEditor())
        textEditor->setText (text, true);
    else
        setText (text, juce::dontSendNotification);
}

void TextSlider::sliderValueChanged (juce::Slider*)
{
    updateText();
}

void TextSlider::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setInputRestrictions (maximumTypedLength, typeableCharacters);
    juce::Label::editorShown (textEditor);

    // The framework selects the whole text with the caret before its first character, where the
    // two-pixel caret covers half of a glyph of this small font: "0.00" would read ".00". After
    // the last character it touches at most that glyph's soft edge; the texts the pop-up's fader
    // writes in keep it there.
    textEditor->moveCaretToTop (false);
    textEditor->moveCaretToEnd (true);

    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor->setBounds (textEditor->getBounds().translated (0, -1));

    // The fader hangs on the plug-in editor window so that it may reach outside this label's
    // panel. Without such a window the text is edited on its own.
    auto* host = findParentComponentOfClass<juce::AudioProcessorEditor>();
    popup.reset();

    if (host == nullptr)
        return;

    class Popup : public juce::Component
    {
    public:
        explicit Popup (juce::Slider& sliderToShow) : shownSlider (sliderToShow)
        {
            addAndMakeVisible (shownSlider);
        }

        void resized() override
        {
            // The fader takes the top of the pop-up; the rest stays empty and see-through.
            const auto emptyBelow = juce::roundToInt (static_cast<float> (getHeight()) * 0.55f);
            shownSlider.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - emptyBelow));
        }

    private:
        juce::Slider& shownSlider;
    };

    popup = std::make_unique<Popup> (slider);
    host->addAndMakeVisible (*popup);
    placePopup();
}

void TextSlider::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Label::editorAboutToBeHidden (textEditor);
    closePopup();

    // The text editor is already detached, so this is the text that ends the edit: the typed text,
    // or after Escape the text shown before. The value is one whole gesture, set at once so that
    // the parameter takes it inside.
    slider.setValueInGesture (slider.getValueFromText (getText (true)));

    // The framework leaves the typed text on the label, and when the value does not change no
    // notification comes to replace it; so the value text is always shown again once the edit
    // has settled.
    showValueTextLater();
}

void TextSlider::closePopup()
{
    if (popup == nullptr)
        return;

    popup->removeAllChildren();

    if (auto* host = popup->getParentComponent())
        host->removeChildComponent (popup.get());

    // A click on the pop-up's empty part ends the edit while the framework is still delivering
    // that click to the pop-up, and goes on using it afterwards: so it leaves the window at once
    // but is deleted only once the event has been handled.
    juce::MessageManager::callAsync ([outgoing = std::shared_ptr<juce::Component> (std::move (popup))] {});
}

void TextSlider::showValueTextLater()
{
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<TextSlider> (this)]
                                     {
                                         if (safeThis != nullptr)
                                             safeThis->updateText();
                                     });
}

bool TextSlider::canModalEventBeSentToComponent (const juce::Component* target)
{
    return popup != nullptr && popup->isParentOf (target);
}

void TextSlider::resized()
{
    juce::Label::resized();
    placePopup();
}

void TextSlider::moved()
{
    placePopup();
}

void TextSlider::placePopup()
{
    if (popup == nullptr)
        return;

    auto* host = popup->getParentComponent();

    if (host == nullptr)
        return;

    const auto area = host->getLocalArea (this, getLocalBounds());
    const auto offset = popupXOffset == -1 ? 0 : popupXOffset;
    const auto height = getHeight();

    // Integer division truncates toward zero, also for labels narrower than the pop-up.
    popup->setBounds (area.getX() + (area.getWidth() - popupWidth) / 2 + offset,
                      area.getY() + height + (area.getHeight() - height) / 2 + popupGap,
                      popupWidth,
                      popupHeight);
}
