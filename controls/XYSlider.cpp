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

    // Amounts larger than the dot keep all of it inside the pad.
    constexpr int wholeDot = 0xFFFFFF;
    constrainer.setMinimumOnscreenAmounts (wholeDot, wholeDot, wholeDot, wholeDot);

    xParam = apvts.getParameter (xParameterID);
    xSlider = makeCarrierSlider (*this);
    yParam = apvts.getParameter (yParameterID);
    ySlider = makeCarrierSlider (*this);

    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    xAttachment = std::make_unique<Attachment> (apvts, xParameterID, *xSlider);
    yAttachment = std::make_unique<Attachment> (apvts, yParameterID, *ySlider);

    addComponentListener (this);
}

XYSlider::Dot::~Dot()
{
    removeComponentListener (this);
    xSlider->removeListener (this);
    ySlider->removeListener (this);
}

float XYSlider::Dot::proportionOf (const juce::RangedAudioParameter& parameter, const juce::Slider& slider)
{
    return parameter.getNormalisableRange().convertTo0to1 (static_cast<float> (slider.getValue()));
}

void XYSlider::Dot::updatePositionFromSliderValue()
{
    const auto proportion = proportionOf (*xParam, *xSlider);
    const auto width = static_cast<float> (owner.getWidth());
    const auto height = static_cast<float> (owner.getHeight());
    const auto half = static_cast<float> (dotSize) * 0.5f;

    const auto x = width * proportion - half;
    const auto y = height - height * proportion - half;

    const juce::ScopedValueSetter<bool> placing (isUpdatingPosition, true);
    setBounds (static_cast<int> (x), static_cast<int> (y), getWidth(), getHeight());
}

float XYSlider::Dot::calculateNormalisedY (float delta) const
{
    const auto step = delta != 0.0f ? delta / static_cast<float> (owner.getHeight()) : 0.0f;
    const auto current = juce::jlimit (0.0f, 1.0f, proportionOf (*yParam, *ySlider));
    return juce::jlimit (0.0f, 1.0f, step + current);
}

void XYSlider::Dot::updateXSliderValueFromPosition()
{
    if (isUpdatingPosition)
        return;

    // The threshold comes from the dot's left edge, half a dot beside the point it is drawn for.
    const auto width = owner.getWidth();
    const auto proportion = getX() > 0 && width > 0 ? static_cast<float> (getX()) / static_cast<float> (width) : 0.0f;
    const auto value = xParam->getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, proportion));
    xSlider->setValue (value, juce::sendNotificationAsync);
}

float XYSlider::Dot::pointerYInPad (const juce::MouseEvent& e) const
{
    // The event's position is relative to where the dot was when the event arrived, so it is
    // taken into the pad before the dot moves; the pad itself stays put during the drag.
    return static_cast<float> (e.y + getY());
}

void XYSlider::Dot::mouseDown (const juce::MouseEvent& e)
{
    lastY = pointerYInPad (e);
    dragger.startDraggingComponent (this, e);
}

void XYSlider::Dot::mouseDrag (const juce::MouseEvent& e)
{
    // The dot jumps back onto the diagonal after every move, so its own coordinates are no
    // reference for the vertical movement: the pointer is followed in the pad's.
    const auto pointerY = pointerYInPad (e);

    dragger.dragComponent (this, e, &constrainer);

    const auto delta = (lastY - pointerY) * verticalDragScale;
    lastY = pointerY;
    normalisedY = calculateNormalisedY (delta);
    ySlider->setValue (yParam->getNormalisableRange().convertFrom0to1 (normalisedY), juce::sendNotificationAsync);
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
        normalisedY = calculateNormalisedY (0.0f);

    owner.repaint();
}

void XYSlider::Dot::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (! wasMoved || isUpdatingPosition)
        return;

    updateXSliderValueFromPosition();
    updatePositionFromSliderValue();
}
