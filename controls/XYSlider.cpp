#include "XYSlider.h"

#include "resources/KelvoBinaryData.h"

namespace
{
    /** A hidden slider that only carries a parameter's value to and from the dot. */
    std::unique_ptr<juce::Slider> makeCarrierSlider (juce::Slider::Listener& listener)
    {
        auto slider = std::make_unique<juce::Slider>();
        slider->setSliderStyle (juce::Slider::LinearVertical);
        slider->setVisible (false);
        slider->addListener (&listener);
        return slider;
    }

    constexpr float degreesToRadians = 0.017453292f;
} // namespace

XYSlider::XYSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& xParameterID,
                    const juce::String& yParameterID)
    : dot (*this, apvts, xParameterID, yParameterID),
      backgroundImage (juce::ImageCache::getFromMemory (BinaryData::xySliderBackground_png,
                                                        BinaryData::xySliderBackground_pngSize))
{
    // Clicks beside the dot go to whatever lies under the pad.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (dot);
}

XYSlider::~XYSlider() = default;

void XYSlider::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());

    g.setTiledImageFill (backgroundImage, 0, 0, 1.0f);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);

    // The line to the dot is a thin closed shape; the ray continues from its last corner.
    const auto centre = dot.getBounds().toFloat().getCentre();
    const auto angle = (dot.getNormalisedY() * 45.0f - 45.0f) * degreesToRadians;
    const auto length = 2.0f * width;

    juce::Path curve;
    curve.addLineSegment ({ 0.0f, height, centre.x, centre.y }, 1.0f);
    curve.lineTo (centre.x + length * std::cos (angle), centre.y + length * std::sin (angle));

    g.setColour (juce::Colours::white);
    g.strokePath (curve, juce::PathStrokeType (1.0f));
}

XYSlider::Dot::Dot (XYSlider& pad, juce::AudioProcessorValueTreeState& apvts, const juce::String& xParameterID,
                    const juce::String& yParameterID)
    : owner (pad)
{
    setInterceptsMouseClicks (true, false);
    setBounds (5, 5, dotSize, dotSize);

    xParam = apvts.getParameter (xParameterID);
    xSlider = makeCarrierSlider (*this);
    yParam = apvts.getParameter (yParameterID);
    ySlider = makeCarrierSlider (*this);

    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    xAttachment = std::make_unique<Attachment> (apvts, xParameterID, *xSlider);
    yAttachment = std::make_unique<Attachment> (apvts, yParameterID, *ySlider);
}

XYSlider::Dot::~Dot()
{
    // The window can close in the middle of a drag: the gestures end while the attachments are
    // still there to tell the parameters.
    endGestures();
    xSlider->removeListener (this);
    ySlider->removeListener (this);
}

float XYSlider::Dot::proportionOf (const juce::RangedAudioParameter& parameter, const juce::Slider& slider)
{
    return parameter.getNormalisableRange().convertTo0to1 (static_cast<float> (slider.getValue()));
}

void XYSlider::Dot::setProportion (juce::Slider& slider, const juce::RangedAudioParameter& parameter, float proportion,
                                   Gesture& gesture)
{
    // The slider's range is the parameter's, so this is the value the slider takes.
    const auto& range = parameter.getNormalisableRange();
    const auto value = static_cast<double> (range.snapToLegalValue (range.convertFrom0to1 (proportion)));

    if (value == slider.getValue())
        return;

    if (gesture == nullptr)
        gesture = std::make_unique<juce::Slider::ScopedDragNotification> (slider);

    // At once, so that the parameter takes it inside the gesture, which a release may end next.
    slider.setValue (value, juce::sendNotificationSync);
}

void XYSlider::Dot::endGestures()
{
    xGesture.reset();
    yGesture.reset();
}

void XYSlider::Dot::updatePositionFromSliderValue()
{
    const auto proportion = proportionOf (*xParam, *xSlider);
    const auto width = static_cast<float> (owner.getWidth());
    const auto height = static_cast<float> (owner.getHeight());
    const auto half = static_cast<float> (dotSize) * 0.5f;

    const auto x = width * proportion - half;
    const auto y = height - height * proportion - half;

    setBounds (static_cast<int> (x), static_cast<int> (y), getWidth(), getHeight());
}

float XYSlider::Dot::thresholdProportionAfter (float movement) const
{
    const auto width = static_cast<float> (owner.getWidth());
    const auto step = width > 0.0f ? movement / width : 0.0f;
    return juce::jlimit (0.0f, 1.0f, thresholdAtDragStart + step);
}

float XYSlider::Dot::ratioProportionAfter (float movement) const
{
    const auto height = static_cast<float> (owner.getHeight());
    const auto step = height > 0.0f ? -movement * verticalDragScale / height : 0.0f;
    return juce::jlimit (0.0f, 1.0f, ratioAtDragStart + step);
}

void XYSlider::Dot::mouseDown (const juce::MouseEvent&)
{
    thresholdAtDragStart = proportionOf (*xParam, *xSlider);
    ratioAtDragStart = juce::jlimit (0.0f, 1.0f, proportionOf (*yParam, *ySlider));
    lastDragMovement = {};

    // A drag whose release never came here ends before the next one begins.
    endGestures();
}

void XYSlider::Dot::mouseDrag (const juce::MouseEvent& e)
{
    // Both values are worked out afresh from where they stood at mouse-down and the pointer's
    // whole movement since: a step taken from the slider's snapped value instead would lose
    // every movement too small to reach the next step, so the result would hang on the speed
    // of the pointer. The dot moves only through the threshold, which keeps its centre on the
    // diagonal and the point it was grabbed at under the pointer.
    const auto movement = e.position - e.mouseDownPosition;

    // Each value is sent only when the pointer moved along its axis: sending an unmoved one
    // would put it through the proportion and back, which need not give it exactly.
    if (movement.x != lastDragMovement.x)
        setProportion (*xSlider, *xParam, thresholdProportionAfter (movement.x), xGesture);

    if (movement.y != lastDragMovement.y)
        setProportion (*ySlider, *yParam, ratioProportionAfter (movement.y), yGesture);

    lastDragMovement = movement;
}

void XYSlider::Dot::mouseUp (const juce::MouseEvent&)
{
    endGestures();
}

void XYSlider::Dot::paint (juce::Graphics& g)
{
    g.setColour (dotColour);
    g.fillEllipse (getLocalBounds().toFloat());
}

void XYSlider::Dot::parentSizeChanged()
{
    updatePositionFromSliderValue();
}

void XYSlider::Dot::sliderValueChanged (juce::Slider* slider)
{
    if (slider == xSlider.get())
        updatePositionFromSliderValue();
    else if (slider == ySlider.get())
        normalisedY = juce::jlimit (0.0f, 1.0f, proportionOf (*yParam, *ySlider));

    owner.repaint();
}
