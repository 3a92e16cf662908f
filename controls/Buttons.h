#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A push button of the preset bar that shows one picture per mouse state: next and previous use
    embedded pictures, save and delete a rounded panel with an icon and a word, rendered once when
    the button is built. Clicking does not toggle it; its owner sets onClick. Message thread only. */
class PressButton : public juce::DrawableButton
{
public:
    enum Type
    {
        Next = 0,
        Previous = 1,
        Save = 2,
        Delete = 3
    };

    enum ButtonStatus
    {
        Normal = 0,
        Over = 1,
        Down = 2
    };

    explicit PressButton (Type type);
    ~PressButton() override;

private:
    /** A 126 x 54 picture of a save or delete panel in the given status. */
    juce::Image drawButton (ButtonStatus status, Type type);

    void setColoursAndIconsFor (ButtonStatus status);

    juce::Font textFont;
    const juce::Colour frameColour { juce::Colours::black };
    const juce::Colour normalColour { 0xFF383C47 };
    const juce::Colour overColour { 0xFF53596A };
    const juce::Colour downColour { 0xFF56D0FF };
    const juce::Colour normalTextColour { juce::Colours::white };
    const juce::Colour overTextColour { 0xFFD1D4DC };
    const juce::Colour downTextColour { 0xFF13171B };
    juce::Colour currentBackgroundColour;
    juce::Colour currentTextColour;
    std::unique_ptr<juce::Drawable> saveIcon;
    std::unique_ptr<juce::Drawable> deleteIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PressButton)
};

/** An on/off switch with one picture per state, bound to a Bool parameter when given its id (an
    empty id makes a free switch). The picture changes with the state only, not on hover or press.
    Message thread only. */
class ImageToggleButton : public juce::DrawableButton
{
public:
    enum Type
    {
        Large = 0,
        Small = 1
    };

    ImageToggleButton (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, Type type);
    ~ImageToggleButton() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageToggleButton)
};
