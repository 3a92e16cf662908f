#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::artwork
{
/** What a knob looks like. Lengths are fractions of the frame's side, so one style renders at
    any frame size. Details are sized for display at about a third of the rendered size: a line
    thinner than about 3 % of the frame would break up when the editor scales the frame down. */
struct KnobStyle
{
    enum class Body
    {
        dark,     // anodised dark body with a concave face
        flatFace, // dark ring around a flat, calm centre that carries a value text
        metal     // brushed-silver cap
    };

    enum class Pointer
    {
        line, // a bar from near the centre towards the rim
        dot   // a dot on the body's ring
    };

    Body body = Body::dark;
    float bodyRadius = 0.32f;
    float faceRadius = 0.27f;

    // The ring that shows the value: a dark track along the whole arc, lit up to the value.
    float ringRadius = 0.42f;
    float trackThickness = 0.055f;
    float valueThickness = 0.04f;
    juce::Colour valueColour;
    float glowAmount = 0.5f;

    // Scale ticks outside the ring; none when tickCount is 0.
    int tickCount = 0;
    float tickInner = 0.0f;
    float tickOuter = 0.0f;
    float tickThickness = 0.0f;
    bool ticksLight = false; // ticks up to the value take the value colour

    Pointer pointer = Pointer::line;
    float pointerInner = 0.1f;
    float pointerOuter = 0.25f;
    float pointerThickness = 0.035f;
    juce::Colour pointerColour;
};

/** The threshold and make-up knob: large, dark, red value ring. */
KnobStyle bigKnobStyle();

/** The ratio, attack and release knob: orange ring, flat centre for the value text. */
KnobStyle mediumKnobStyle();

/** The wet knob: a silver cap with a scale of ticks that light up blue. */
KnobStyle analogKnobStyle();

/** Renders a knob as a filmstrip: square frames stacked top to bottom, the first at the start
    of the rotary arc and the last at its end. */
class KnobRenderer
{
public:
    explicit KnobRenderer (KnobStyle styleToUse);

    juce::Image renderFilmstrip (int frameSize, int frameCount) const;

    /** One still knob without ring or scale, pointer straight up; pressed looks pushed in. */
    juce::Image renderCap (int size, bool pressed) const;

private:
    juce::Image renderStaticLayer (int size) const;
    void drawFrame (juce::Graphics& g, const juce::Image& staticLayer, float proportion, float angle) const;
    void drawTrack (juce::Graphics& g, juce::Point<float> centre, float size) const;
    void drawTicks (juce::Graphics& g, juce::Point<float> centre, float size, float proportion) const;
    void drawBody (juce::Graphics& g, juce::Point<float> centre, float size, bool pressed) const;
    void drawValueRing (juce::Graphics& g, juce::Point<float> centre, float size, float angle) const;
    void drawPointer (juce::Graphics& g, juce::Point<float> centre, float size, float angle) const;

    KnobStyle style;
};
} // namespace kelvo::artwork
