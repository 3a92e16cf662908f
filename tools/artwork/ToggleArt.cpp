/*
 * Draws the two switch pictures. The large toggle takes its track and knob rectangles from
 * ToggleGeometry, the same functions the main panel uses to place the toggle's labels. It then
 * layers a shadowed rim, a lit or dark track, an inner shadow and the metal slide knob, in that
 * order. The small toggle is a raised key with a round LED. Blur, bevel and groove sizes are
 * fractions of the track or key height, so the pictures scale with the requested size.
 */
#include "ToggleArt.h"

#include "Palette.h"
#include "Shading.h"

namespace kelvo::artwork
{
namespace
{
    // Fractions of the picture.
    constexpr float trackX = 0.08f;
    // For an 81 x 73 picture, the track starts at (6.48, 24.09) and is 68.04 wide and 24.82 high.
    constexpr float trackY = 0.33f;
    constexpr float trackWidth = 0.84f;
    constexpr float trackHeight = 0.34f;
    constexpr float knobInset = 0.1f; // of the track height

    // The cap is a pill whose corner radius is half its height. Every size inside the knob is a
    // fraction of that height.
    void drawSlideKnob (juce::Graphics& g, juce::Rectangle<float> knob)
    {
        const auto scale = knob.getHeight();
        const auto cap = shading::roundedRect (knob, knob.getHeight() * 0.5f);

        shading::dropShadow (g, cap, colours::shadow.withAlpha (0.75f), scale * 0.12f, {0.0f, scale * 0.08f});
        shading::fillVertical (g, cap, knob.getY(), knob.getBottom(), colours::metalLight, colours::metalDark);
        shading::bevelEdge (g, cap, scale * 0.035f, colours::highlight.withAlpha (0.8f),
                            colours::shadow.withAlpha (0.35f));

        // Three grip grooves across the middle.
        const auto centre = knob.getCentre();
        for (int i = -1; i <= 1; ++i)
        {
            const auto x = centre.x + (float)i * scale * 0.16f;
            const auto groove = juce::Rectangle<float> (scale * 0.06f, scale * 0.42f).withCentre ({x, centre.y});
            g.setColour (colours::highlight.withAlpha (0.55f));
            // The light copy is drawn first, shifted slightly right. The dark groove then covers
            // most of it, leaving a thin light edge on the right.
            g.fillRoundedRectangle (groove.translated (scale * 0.03f, 0.0f), scale * 0.03f);
            g.setColour (colours::metalDark.darker (0.3f));
            g.fillRoundedRectangle (groove, scale * 0.03f);
        }
    }
} // namespace

juce::Rectangle<float> ToggleGeometry::trackWithin (juce::Rectangle<float> b)
{
    return {b.getX() + b.getWidth() * trackX, b.getY() + b.getHeight() * trackY, b.getWidth() * trackWidth,
            b.getHeight() * trackHeight};
}

// Worked for 81 x 73: the inset is 2.48, so the inner track is 63.08 wide starting at x 8.96, and
// the knob is 31.54 wide. Off, it starts at 8.96; on, it starts at 40.50. Either way it fills
// exactly one half of the inner track.
juce::Rectangle<float> ToggleGeometry::knobWithin (juce::Rectangle<float> b, bool on)
{
    const auto track = trackWithin (b);
    const auto inset = track.getHeight() * knobInset;
    const auto inner = track.reduced (inset);
    const auto knobWidth = inner.getWidth() * 0.5f;
    return on ? inner.withTrimmedLeft (inner.getWidth() - knobWidth) : inner.withWidth (knobWidth);
}

juce::Image renderLargeToggle (int width, int height, bool on)
{
    auto image = shading::makeImage (width, height, true);
    juce::Graphics g (image);

    const auto bounds = image.getBounds().toFloat();
    const auto trackArea = ToggleGeometry::trackWithin (bounds);
    const auto radius = trackArea.getHeight() * 0.5f;
    const auto track = shading::roundedRect (trackArea, radius);
    // The rim extends 6 % of the track height beyond the track on every side, with its corner
    // scaled to match.
    const auto rim = shading::roundedRect (trackArea.expanded (trackArea.getHeight() * 0.06f), radius * 1.06f);

    // A raised rim around a recessed track.
    shading::dropShadow (g, rim, colours::shadow.withAlpha (0.6f), radius * 0.25f, {0.0f, radius * 0.12f});
    // The gradient spans the track, not the rim, so the rim's outer strips keep the end colours.
    shading::fillVertical (g, rim, trackArea.getY(), trackArea.getBottom(), colours::slate, colours::slateDark);

    if (on)
    {
        // When on, a blue glow goes under the track, which is then filled from a darker blue at
        // the top to full blue at the bottom.
        shading::dropShadow (g, track, colours::lightBlue.withAlpha (0.55f), radius * 0.35f, {});
        shading::fillVertical (g, track, trackArea.getY(), trackArea.getBottom(), colours::lightBlue.darker (0.45f),
                               colours::lightBlue);
    }
    else
    {
        g.setColour (colours::well);
        g.fillPath (track);
    }

    // The inner shadow is drawn over the fill in both states; it is stronger when off, where it
    // sits on the dark well.
    shading::innerShadow (g, track, colours::shadow.withAlpha (on ? 0.55f : 0.9f), radius * 0.18f,
                          {0.0f, radius * 0.12f});
    // The knob is drawn last so it sits above the shadowed track.
    drawSlideKnob (g, ToggleGeometry::knobWithin (bounds, on));
    return image;
}

juce::Image renderSmallToggle (int width, int height, bool on)
{
    auto image = shading::makeImage (width, height, true);
    juce::Graphics g (image);

    const auto bounds = image.getBounds().toFloat();
    // For a 15 x 17 picture, the key is 12.3 x 13.26. The extra trim at the bottom leaves space
    // below the key for its downward shadow.
    const auto keyArea = bounds.reduced (bounds.getWidth() * 0.09f, bounds.getHeight() * 0.08f)
                             .withTrimmedBottom (bounds.getHeight() * 0.06f);
    const auto key = shading::roundedRect (keyArea, keyArea.getHeight() * 0.2f);
    const auto scale = keyArea.getHeight();

    shading::dropShadow (g, key, colours::shadow.withAlpha (0.7f), scale * 0.12f, {0.0f, scale * 0.08f});
    shading::fillVertical (g, key, keyArea.getY(), keyArea.getBottom(), colours::knobBodyLight, colours::knobBodyDark);
    shading::bevelEdge (g, key, 1.0f, colours::highlight.withAlpha (0.3f), colours::shadow.withAlpha (0.5f));

    // The LED's radius is 22 % of the key height, about 2.9 for a 13.26-high key.
    const auto led = shading::disc (keyArea.getCentre(), scale * 0.22f);

    if (on)
    {
        shading::dropShadow (g, led, colours::lightBlue, scale * 0.18f, {});
        g.setColour (colours::lightBlue);
        g.fillPath (led);
        g.setColour (colours::highlight.withAlpha (0.6f));
        // A small light disc, up and to the left of the LED's centre, gives it a highlight.
        g.fillPath (shading::disc (keyArea.getCentre().translated (-scale * 0.05f, -scale * 0.06f), scale * 0.08f));
    }
    else
    {
        g.setColour (colours::well);
        g.fillPath (led);
        // The bevel is reversed (dark at the top, light at the bottom), so the unlit LED reads as
        // recessed rather than raised.
        shading::bevelEdge (g, led, 0.8f, colours::shadow.withAlpha (0.6f), colours::highlight.withAlpha (0.18f));
    }

    return image;
}
} // namespace kelvo::artwork
