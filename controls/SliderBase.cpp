#include "SliderBase.h"

SliderBase::SliderBase()
{
    // Velocity dragging stays off and no key swaps it on, so every drag is the framework's
    // absolute drag and the Control key is free for the fine mode.
    setVelocityModeParameters (1.0, 1, 0.0, false);
}

int SliderBase::dragDistanceFor (const juce::ModifierKeys& modifiers) const noexcept
{
    return modifiers.isCtrlDown() ? fineDragDistance : normalDragDistance;
}

void SliderBase::mouseDown (const juce::MouseEvent& e)
{
    setMouseDragSensitivity (dragDistanceFor (e.mods));
    juce::Slider::mouseDown (e);
}

void SliderBase::mouseUp (const juce::MouseEvent& e)
{
    // A release with Control still held keeps the fine distance until the next change.
    if (! e.mods.isCtrlDown())
        setMouseDragSensitivity (normalDragDistance);

    juce::Slider::mouseUp (e);
}

void SliderBase::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // The drag is measured from the press point, so a new distance lands the value where the
    // whole travel so far falls at the new scale.
    setMouseDragSensitivity (dragDistanceFor (modifiers));
}

void SliderBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto before = getValue();
    juce::Slider::mouseWheelMove (e, wheel);

    if (! e.mods.isCtrlDown())
        return;

    const auto ratio = static_cast<double> (normalDragDistance) / static_cast<double> (fineDragDistance);
    const auto after = getValue();
    setValue ((after - before) * ratio + before, juce::sendNotificationAsync);
}
