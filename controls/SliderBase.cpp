#include "SliderBase.h"

SliderBase::SliderBase()
{
    // Velocity dragging stays off and no key swaps it on, so every drag is the framework's
    // absolute drag and the Control key is free for the fine mode.
    setVelocityModeParameters (1.0, 1, 0.0, false);
}

SliderBase::~SliderBase()
{
    // The window can close while the button is still held: no release will come, and the
    // framework would end the drag only once the attachment has stopped listening.
    endOpenDrag();
}

void SliderBase::attachTo (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, parameterID, *this);
    attachedParameter = apvts.getParameter (parameterID);
}

double SliderBase::legalValueFor (double value) const
{
    // The attachment gives the slider the parameter's range, and with it the parameter's steps.
    if (attachedParameter != nullptr)
        return attachedParameter->getNormalisableRange().snapToLegalValue (static_cast<float> (value));

    return juce::jlimit (getMinimum(), getMaximum(), value);
}

void SliderBase::endOpenDrag()
{
    if (openDrags == 0)
        return;

    // The framework keeps its drag to itself and ends it on a release, whatever the event says.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                    juce::MouseInputSource::defaultTiltY, this, this, now, {}, now, 1, false);
    juce::Slider::mouseUp (release);
}

void SliderBase::startedDragging()
{
    ++openDrags;
}

void SliderBase::stoppedDragging()
{
    openDrags = juce::jmax (0, openDrags - 1);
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

void SliderBase::setValueInGesture (double newValue)
{
    const auto snapped = legalValueFor (newValue);

    if (snapped == getValue())
        return;

    // Inside an open drag the value joins the drag's gesture. A notification of its own would end
    // the drag as it closed: the framework forgets the thumb being dragged, and the release would
    // end the gesture a second time.
    if (openDrags > 0)
    {
        setValue (snapped, juce::sendNotificationSync);
        return;
    }

    const ScopedDragNotification gesture (*this);
    setValue (snapped, juce::sendNotificationSync);
}

void SliderBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto before = getValue();
    juce::Slider::mouseWheelMove (e, wheel);

    if (! e.mods.isCtrlDown())
        return;

    // The framework's step is a gesture of its own, already ended by now; the fine correction
    // follows as another, so that the host hears of each value inside a gesture.
    const auto ratio = static_cast<double> (normalDragDistance) / static_cast<double> (fineDragDistance);
    const auto after = getValue();
    setValueInGesture ((after - before) * ratio + before);
}
