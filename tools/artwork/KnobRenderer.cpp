/*
 * Draws rotary knob pictures from a KnobStyle, either as a vertical filmstrip with one square
 * frame per position or as a single still cap. A filmstrip renders a static layer once (track, dim
 * ticks, body). Each frame then stamps that layer and adds the lit ticks, the value ring up to the
 * frame's angle, and the pointer. Every length in a style is multiplied by the frame side, so the
 * three preset styles render at any size. Arc ends and each frame's proportion and angle come from
 * RotaryArc, frameProportion and frameAngle.
 */
#include "KnobRenderer.h"

#include "Palette.h"
#include "RotaryGeometry.h"
#include "Shading.h"

namespace kelvo::artwork
{
namespace
{
    // Angles are in radians as JUCE's addCentredArc takes them, zero at twelve o'clock and growing
    // clockwise; the last argument starts the arc as a new open sub-path.
    juce::Path arcPath (juce::Point<float> centre, float radius, float from, float to)
    {
        juce::Path p;
        p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        return p;
    }

    // Turns the arc into a filled outline with rounded ends, so the ends of the track and the
    // value ring come out round.
    juce::Path strokedArc (juce::Point<float> centre, float radius, float from, float to, float thickness)
    {
        juce::Path stroked;
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, arcPath (centre, radius, from, to));
        return stroked;
    }

    // A radial bar at one angle from the inner to the outer radius, returned as a filled outline
    // with round caps; used for scale ticks and line pointers.
    juce::Path spoke (juce::Point<float> centre, float inner, float outer, float angle, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (pointOnArc (centre, inner, angle));
        line.lineTo (pointOnArc (centre, outer, angle));

        juce::Path stroked;
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, line);
        return stroked;
    }

    // Spreads ticks evenly over 0 to 1 with both ends included: 11 ticks give 0, 0.1, ..., 1. A
    // single tick sits at 0, and the guard avoids dividing by zero.
    float tickProportion (int tick, int tickCount)
    {
        return tickCount > 1 ? (float)tick / (float)(tickCount - 1) : 0.0f;
    }

    // The smallest sweep drawn as a lit arc; below it the ring is empty, as at frame 0.
    constexpr float minimumLitSweep = 0.001f;
} // namespace

// The 0.06 track centred on 0.425 has its inner edge at 0.395, leaving a dark gap outside the
// 0.335 body. The line pointer runs from 0.13 to 0.255, inside the 0.275 face.
KnobStyle bigKnobStyle()
{
    KnobStyle s;
    s.body = KnobStyle::Body::dark;
    s.bodyRadius = 0.335f;
    s.faceRadius = 0.275f;
    s.ringRadius = 0.425f;
    s.trackThickness = 0.06f;
    s.valueThickness = 0.042f;
    s.valueColour = colours::accentRed;
    s.glowAmount = 0.55f;
    s.pointer = KnobStyle::Pointer::line;
    s.pointerInner = 0.13f;
    s.pointerOuter = 0.255f;
    s.pointerThickness = 0.038f;
    s.pointerColour = colours::pointer;
    return s;
}

// The dot pointer uses only pointerInner and pointerThickness: its centre sits at 0.31, between
// the 0.27 face and the 0.35 body edge, so it rides on the dark rim, with a radius of 0.031.
KnobStyle mediumKnobStyle()
{
    KnobStyle s;
    s.body = KnobStyle::Body::flatFace;
    s.bodyRadius = 0.35f;
    s.faceRadius = 0.27f;
    s.ringRadius = 0.43f;
    s.trackThickness = 0.07f;
    s.valueThickness = 0.05f;
    s.valueColour = colours::orange;
    s.glowAmount = 0.45f;
    s.pointer = KnobStyle::Pointer::dot;
    s.pointerInner = 0.31f;
    s.pointerOuter = 0.31f;
    s.pointerThickness = 0.062f;
    s.pointerColour = colours::pointer;
    return s;
}

// The ticks from 0.405 to 0.465 lie just outside the ring's outer edge at 0.3725 (0.355 + 0.0175),
// and ticksLight makes those up to the value turn blue. The pointer takes the dark body colour so
// it reads on the silver cap.
KnobStyle analogKnobStyle()
{
    KnobStyle s;
    s.body = KnobStyle::Body::metal;
    s.bodyRadius = 0.3f;
    s.faceRadius = 0.245f;
    s.ringRadius = 0.355f;
    s.trackThickness = 0.035f;
    s.valueThickness = 0.035f;
    s.valueColour = colours::lightBlue;
    s.glowAmount = 0.22f;
    s.tickCount = 11;
    s.tickInner = 0.405f;
    s.tickOuter = 0.465f;
    s.tickThickness = 0.03f;
    s.ticksLight = true;
    s.pointer = KnobStyle::Pointer::line;
    s.pointerInner = 0.07f;
    s.pointerOuter = 0.23f;
    s.pointerThickness = 0.04f;
    s.pointerColour = colours::knobBodyDark;
    return s;
}

KnobRenderer::KnobRenderer (KnobStyle styleToUse) : style (std::move (styleToUse)) {}

// Frame n covers rows n * frameSize up to (n + 1) * frameSize - 1; with 128 px frames, frame 2
// starts at y 256. The strip has an alpha channel, and the static layer is rendered once and
// reused for every frame.
juce::Image KnobRenderer::renderFilmstrip (int frameSize, int frameCount) const
{
    auto strip = shading::makeImage (frameSize, frameSize * frameCount, true);
    const auto staticLayer = renderStaticLayer (frameSize);

    juce::Graphics g (strip);

    for (int frame = 0; frame < frameCount; ++frame)
    {
        // setOrigin is relative to the current origin, so without restoring the state the offsets
        // would pile up from frame to frame. The clip keeps glows and shadows from bleeding into
        // the neighbouring frames.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin ({0, frame * frameSize});
        g.reduceClipRegion (0, 0, frameSize, frameSize);
        drawFrame (g, staticLayer, frameProportion (frame, frameCount), frameAngle (frame, frameCount));
    }

    return strip;
}

// Body and pointer only, at angle 0, which points straight up; no track, ticks or value ring.
juce::Image KnobRenderer::renderCap (int size, bool pressed) const
{
    auto image = shading::makeImage (size, size, true);
    juce::Graphics g (image);
    const auto centre = juce::Point<float> ((float)size, (float)size) * 0.5f;

    drawBody (g, centre, (float)size, pressed);
    drawPointer (g, centre, (float)size, 0.0f);
    return image;
}

// Holds everything that does not change between frames; a proportion of -1 makes drawTicks draw
// every tick dim. The body is drawn last, so its drop shadow falls over the track.
juce::Image KnobRenderer::renderStaticLayer (int size) const
{
    auto image = shading::makeImage (size, size, true);
    juce::Graphics g (image);
    const auto centre = juce::Point<float> ((float)size, (float)size) * 0.5f;

    drawTrack (g, centre, (float)size);
    drawTicks (g, centre, (float)size, -1.0f);
    drawBody (g, centre, (float)size, false);
    return image;
}

// The frame size is taken from the static layer's width, so that layer must have been rendered at
// the frame size. The lit parts go on top in this order, so the value ring's glow never covers the
// pointer.
void KnobRenderer::drawFrame (juce::Graphics& g, const juce::Image& staticLayer, float proportion, float angle) const
{
    const auto size = (float)staticLayer.getWidth();
    const auto centre = juce::Point<float> (size, size) * 0.5f;

    g.drawImageAt (staticLayer, 0, 0);

    // Styles whose ticks do not light keep only the dim ticks from the static layer.
    if (style.ticksLight)
        drawTicks (g, centre, size, proportion);

    drawValueRing (g, centre, size, angle);
    drawPointer (g, centre, size, angle);
}

void KnobRenderer::drawTrack (juce::Graphics& g, juce::Point<float> centre, float size) const
{
    const auto radius = style.ringRadius * size;
    const auto track =
        strokedArc (centre, radius, RotaryArc::startAngle, RotaryArc::endAngle, style.trackThickness * size);

    // A faint lip below the groove catches the light, then the groove itself, shaded from above.
    g.setColour (colours::highlight.withAlpha (0.06f));
    g.fillPath (track, juce::AffineTransform::translation (0.0f, size * 0.006f));
    g.setColour (colours::knobTrack);
    g.fillPath (track);
    shading::innerShadow (g, track, colours::shadow.withAlpha (0.9f), size * 0.012f, {0.0f, size * 0.008f});
}

void KnobRenderer::drawTicks (juce::Graphics& g, juce::Point<float> centre, float size, float proportion) const
{
    for (int tick = 0; tick < style.tickCount; ++tick)
    {
        const auto position = tickProportion (tick, style.tickCount);
        // The small tolerance keeps a tick that lies exactly at the value lit despite float
        // rounding: with 11 ticks and a proportion of 0.3, ticks 0 to 3 are lit.
        const auto lit = style.ticksLight && proportion > 0.0f && position <= proportion + 1.0e-4f;

        // The static layer draws every tick dim (proportion < 0); frames add only the lit ones,
        // and none at the start of the range, where the ring is empty too.
        if (proportion >= 0.0f && ! lit)
            continue;

        // Ticks are spread over the same arc as the track, from startAngle to endAngle.
        const auto angle = RotaryArc::startAngle + position * (RotaryArc::endAngle - RotaryArc::startAngle);
        const auto mark =
            spoke (centre, style.tickInner * size, style.tickOuter * size, angle, style.tickThickness * size);

        // A lit tick first gets a glow in the value colour at glowAmount alpha, then the solid
        // colour on top.
        if (lit)
        {
            shading::dropShadow (g, mark, style.valueColour.withAlpha (style.glowAmount), size * 0.02f, {});
            g.setColour (style.valueColour);
        }
        else
        {
            g.setColour (colours::tick);
        }

        g.fillPath (mark);
    }
}

// Draws the drop shadow, then the body fill and bevel, then the face for the body kind. Pressing
// scales the shadow's blur and offset to 40 %: at 100 px the blur drops from 5 to 2 and the offset
// from 3.5 to 1.4.
void KnobRenderer::drawBody (juce::Graphics& g, juce::Point<float> centre, float size, bool pressed) const
{
    const auto radius = style.bodyRadius * size;
    const auto body = shading::disc (centre, radius);
    const auto face = shading::disc (centre, style.faceRadius * size);
    const auto top = centre.y - radius;
    const auto bottom = centre.y + radius;
    const auto lift = pressed ? 0.4f : 1.0f;

    shading::dropShadow (g, body, colours::shadow.withAlpha (0.7f), size * 0.05f * lift, {0.0f, size * 0.035f * lift});

    // A radial gradient centred up and to the left of the middle, running from light to dark with
    // a mid stop at 0.55. The face's vertical fill spans the whole body height, and its bevel
    // takes the two colours in the opposite order to the body's bevel.
    if (style.body == KnobStyle::Body::metal)
    {
        juce::ColourGradient metal (colours::metalLight, centre.x - radius * 0.35f, centre.y - radius * 0.55f,
                                    colours::metalDark, centre.x + radius * 0.2f, centre.y + radius * 1.05f, true);
        metal.addColour (0.55, colours::metalMid);
        g.setGradientFill (metal);
        g.fillPath (body);
        shading::bevelEdge (g, body, size * 0.012f, colours::highlight.withAlpha (0.7f),
                            colours::shadow.withAlpha (0.45f));

        shading::fillVertical (g, face, centre.y - radius, centre.y + radius, colours::metalMid, colours::metalLight);
        shading::bevelEdge (g, face, size * 0.008f, colours::shadow.withAlpha (0.25f),
                            colours::highlight.withAlpha (0.8f));
    }
    else
    {
        shading::fillVertical (g, body, top, bottom, colours::knobBodyLight, colours::knobBodyDark);
        shading::bevelEdge (g, body, size * 0.012f, colours::highlight.withAlpha (0.28f),
                            colours::shadow.withAlpha (0.55f));

        if (style.body == KnobStyle::Body::flatFace)
        {
            // Calm: a flat face, so the value text written over it stays readable.
            g.setColour (colours::knobFace);
            g.fillPath (face);
        }
        else
        {
            // Concave: darker where the rim shades it, lighter towards the bottom.
            shading::fillVertical (g, face, centre.y - style.faceRadius * size, centre.y + style.faceRadius * size,
                                   colours::knobFace, colours::knobFaceLight);

            const auto sheenRadius = style.faceRadius * size;
            g.setGradientFill (juce::ColourGradient (colours::highlight.withAlpha (0.07f), centre.x,
                                                     centre.y - sheenRadius * 0.5f, colours::highlight.withAlpha (0.0f),
                                                     centre.x, centre.y + sheenRadius * 0.4f, true));
            g.fillPath (face);
        }

        // Both dark body kinds share this bevel at the face edge.
        shading::bevelEdge (g, face, size * 0.01f, colours::shadow.withAlpha (0.5f),
                            colours::highlight.withAlpha (0.16f));
    }

    // The darkening covers the whole body, face included, on top of everything drawn above.
    if (pressed)
    {
        g.setColour (colours::shadow.withAlpha (0.14f));
        g.fillPath (body);
    }
}

// Nothing is drawn while the angle is within minimumLitSweep of the arc start, so the first frame
// shows only the track. Otherwise the method draws the glow, the solid arc, and a brighter core at
// 35 % of the thickness, lifted by 0.3 % of the frame.
void KnobRenderer::drawValueRing (juce::Graphics& g, juce::Point<float> centre, float size, float angle) const
{
    if (angle - RotaryArc::startAngle < minimumLitSweep)
        return;

    const auto lit =
        strokedArc (centre, style.ringRadius * size, RotaryArc::startAngle, angle, style.valueThickness * size);

    shading::dropShadow (g, lit, style.valueColour.withAlpha (style.glowAmount), size * 0.03f, {});
    g.setColour (style.valueColour);
    g.fillPath (lit);

    // A lighter core line gives the lit ring some depth.
    const auto core =
        strokedArc (centre, style.ringRadius * size, RotaryArc::startAngle, angle, style.valueThickness * size * 0.35f);
    g.setColour (style.valueColour.brighter (0.35f).withAlpha (0.55f));
    g.fillPath (core, juce::AffineTransform::translation (0.0f, -size * 0.003f));
}

// Angle 0 points straight up. The shadow or highlight copy is offset downwards by 0.8 % of the
// frame before the mark itself is drawn.
void KnobRenderer::drawPointer (juce::Graphics& g, juce::Point<float> centre, float size, float angle) const
{
    juce::Path mark;

    if (style.pointer == KnobStyle::Pointer::dot)
        mark =
            shading::disc (pointOnArc (centre, style.pointerInner * size, angle), style.pointerThickness * size * 0.5f);
    else
        mark =
            spoke (centre, style.pointerInner * size, style.pointerOuter * size, angle, style.pointerThickness * size);

    const auto engraved = style.body == KnobStyle::Body::metal;

    // Raised marks cast a shadow; a mark engraved into a light cap shows a lit lower edge instead.
    g.setColour (engraved ? colours::highlight.withAlpha (0.6f) : colours::shadow.withAlpha (0.6f));
    g.fillPath (mark, juce::AffineTransform::translation (0.0f, size * 0.008f));
    g.setColour (style.pointerColour);
    g.fillPath (mark);
}
} // namespace kelvo::artwork
