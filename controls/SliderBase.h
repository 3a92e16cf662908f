#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The common base of the plug-in's sliders and knobs: a framework slider whose drag and wheel
    turn fine while the Control key is held (1500 px of drag for the full range instead of 250,
    a wheel step of one sixth). Every change it makes reaches its parameter inside a change
    gesture, and a drag still open when it goes ends its gesture first. Message thread only. */
class SliderBase : public juce::Slider
{
public:
    SliderBase();
    ~SliderBase() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    void startedDragging() override;
    void stoppedDragging() override;

    /** Sets the value at once, inside a change gesture: the open drag's when there is one, else
        a gesture of its own. Does nothing when the value, snapped to the range, is the value
        already held, so that no empty gesture reaches the host. */
    void setValueInGesture (double newValue);

protected:
    /** Binds the slider to a parameter. The binding lives in this base, so that it is still
        there when the base ends an open drag, after the derived class's members have gone. */
    void attachTo (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID);

private:
    int dragDistanceFor (const juce::ModifierKeys& modifiers) const noexcept;
    void endOpenDrag();

    /** The value the slider takes when it is set to `value`. */
    double legalValueFor (double value) const;

    int normalDragDistance = 250;
    int fineDragDistance = 1500;

    /** Drag notifications begun and not yet ended: the framework's mouse drag stays open from
        press to release, its wheel and reset notifications only for their one change. */
    int openDrags = 0;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::RangedAudioParameter* attachedParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBase)
};
