#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The transfer-curve pad: draws a compressor section's curve and shapes it with one dot. The
    dot sits on the rising diagonal at the threshold; a line runs to it from the bottom-left
    corner and a ray leaves it at an angle set by the ratio, 45 degrees up at the lowest ratio
    and level at the highest. Dragging the dot sideways sets the threshold, moving the pointer up
    or down during the drag sets the ratio. Each parameter the drag moves hears of it inside a
    change gesture, from its first change to the release. Message thread only. */
class XYSlider : public juce::Component
{
public:
    XYSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& xParameterID,
              const juce::String& yParameterID);
    ~XYSlider() override;

    void paint (juce::Graphics& g) override;

    /** The draggable dot. It reaches the two parameters through two hidden sliders with their
        own attachments, so it follows every other control of the same parameters. */
    class Dot : public juce::Component, public juce::Slider::Listener
    {
    public:
        Dot (XYSlider& owner, juce::AudioProcessorValueTreeState& apvts, const juce::String& xParameterID,
             const juce::String& yParameterID);
        ~Dot() override;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;
        void parentSizeChanged() override;

        void sliderValueChanged (juce::Slider* slider) override;

        /** Puts the dot's centre on the diagonal where the threshold says. */
        void updatePositionFromSliderValue();

        /** The ratio's proportion the ray is drawn for. */
        float getNormalisedY() const noexcept { return normalisedY; }

        static constexpr juce::uint32 defaultColour = 0xFFFF6565;

        /** Pixels of pointer travel are scaled down this much before they become a ratio step. */
        static constexpr float verticalDragScale = 0.05f;

    private:
        using Gesture = std::unique_ptr<juce::Slider::ScopedDragNotification>;

        static float proportionOf (const juce::RangedAudioParameter& parameter, const juce::Slider& slider);

        /** Sets the carrier's value at once, beginning the drag's gesture of its parameter first
            if this is the drag's first change of it. */
        static void setProportion (juce::Slider& slider, const juce::RangedAudioParameter& parameter, float proportion,
                                   Gesture& gesture);

        /** Ends the drag's gestures, each begun only by a change. */
        void endGestures();

        /** The threshold's proportion after the pointer moved `movement` px sideways since the
            mouse went down, clamped to [0, 1]. */
        float thresholdProportionAfter (float movement) const;

        /** The ratio's proportion after the pointer moved `movement` px down since the mouse
            went down (negative is up), clamped to [0, 1]. */
        float ratioProportionAfter (float movement) const;

        XYSlider& owner;
        float normalisedY = 0.0f;
        float thresholdAtDragStart = 0.0f;
        float ratioAtDragStart = 0.0f;
        juce::Point<float> lastDragMovement;
        int dotSize = 10;
        juce::Colour dotColour { defaultColour };
        juce::RangedAudioParameter* xParam;
        std::unique_ptr<juce::Slider> xSlider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> xAttachment;
        juce::RangedAudioParameter* yParam;
        std::unique_ptr<juce::Slider> ySlider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> yAttachment;
        Gesture xGesture;
        Gesture yGesture;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dot)
    };

    static constexpr float cornerSize = 5.0f;

private:
    Dot dot;
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYSlider)
};
