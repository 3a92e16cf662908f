#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common base of the plug-in's sliders and knobs: a framework slider whose drag and wheel
    turn fine while the Control key is held (1500 px of drag for the full range instead of 250,
    a wheel step of one sixth). Message thread only. */
class SliderBase : public juce::Slider
{
public:
    SliderBase();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

private:
    int dragDistanceFor (const juce::ModifierKeys& modifiers) const noexcept;

    int normalDragDistance = 250;
    int fineDragDistance = 1500;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBase)
};
