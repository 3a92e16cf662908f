/*
 * Draws the preset bar's pictures into new software images: arrow buttons, save and delete icons,
 * and whole save and delete buttons. The icons are paths laid out on a 36-unit grid, with holes
 * cut by extra sub-paths under the even-odd rule, and renderIcon scales them to the requested
 * pixel size. renderPresetButton builds on the icon renderers: it paints a shadowed,
 * gradient-filled panel in the state's colours, places the icon a quarter of the height from the
 * left and sets the word beside it. Each function creates its own image and Graphics, so calls are
 * independent and can come in any order.
 */
#include "PresetBarArt.h"

#include "Palette.h"
#include "Shading.h"

namespace kelvo::artwork
{
namespace
{
    // A preset button's panel fill and word colour for one state; renderPresetButton shades the
    // panel slightly lighter at the top and darker at the bottom.
    struct ButtonColours
    {
        juce::Colour panel;
        juce::Colour text;
    };

    // The same colours the preset bar's own buttons use per state.
    ButtonColours coloursFor (ButtonState state)
    {
        // Normal breaks out to the shared return below, so any state not listed here also gets the
        // normal colours.
        switch (state)
        {
            case ButtonState::over:
                return {colours::panelOver, juce::Colour (0xFFD1D4DC)};
            case ButtonState::down:
                // Down pairs the light-blue panel with the dark icon colour, which iconColourFor
                // also gives for down.
                return {colours::lightBlue, colours::iconDark};
            case ButtonState::normal:
                break;
        }

        return {colours::panel, colours::highlight};
    }

    juce::Colour iconColourFor (ButtonState state)
    {
        // Only down gives the dark colour; normal and over both give the light one.
        return state == ButtonState::down ? colours::iconDark : colours::iconLight;
    }

    // Both icons are drawn on a 36-unit grid and scaled to the requested size. Cut-outs are
    // sub-paths filled with the even-odd rule.
    constexpr float iconGrid = 36.0f;

    // Each rectangle is returned as its own path so it can be appended to a shape as a separate
    // sub-path; under even-odd it becomes a hole wherever it lies inside another piece.
    juce::Path rectPath (float x, float y, float w, float h, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (x, y, w, h, corner);
        return p;
    }

    // The outline starts at (5,5) and runs clockwise, cutting the top-right corner diagonally from
    // (25.5,5) to (31,10.5). The shutter opening and the label lie inside the outline and become
    // holes. The slot lies inside the opening, so it is covered three times and is filled again.
    juce::Path floppyShape()
    {
        juce::Path outline;
        outline.startNewSubPath (5.0f, 5.0f);
        outline.lineTo (25.5f, 5.0f);
        outline.lineTo (31.0f, 10.5f);
        outline.lineTo (31.0f, 31.0f);
        outline.lineTo (5.0f, 31.0f);
        outline.closeSubPath();

        // Only the outline gets the 2.5-unit rounding; the cut-outs added afterwards keep their
        // own corner sizes.
        auto shape = outline.createPathWithRoundedCorners (2.5f);
        shape.addPath (rectPath (10.5f, 5.0f, 13.0f, 8.5f, 1.0f));  // shutter opening
        shape.addPath (rectPath (19.0f, 6.5f, 3.0f, 5.5f, 0.6f));   // shutter slot
        shape.addPath (rectPath (9.5f, 18.0f, 17.0f, 10.0f, 1.5f)); // label
        // Even-odd leaves empty any point covered by an even number of sub-paths.
        shape.setUsingNonZeroWinding (false);
        return shape;
    }

    // Same rectangle as the label hole in floppyShape, so when renderSaveIcon fills it blue it
    // fills exactly that hole.
    juce::Path floppyLabel()
    {
        return rectPath (9.5f, 18.0f, 17.0f, 10.0f, 1.5f);
    }

    // A tapered can, 17 units wide at the top and 14 at the bottom, with a lid and handle above
    // it. The three slots lie inside the can and the handle opening lies inside the handle, so
    // each becomes a hole.
    juce::Path binShape()
    {
        juce::Path can;
        can.startNewSubPath (9.5f, 13.0f);
        can.lineTo (26.5f, 13.0f);
        can.lineTo (25.0f, 31.0f);
        can.lineTo (11.0f, 31.0f);
        can.closeSubPath();

        auto shape = can.createPathWithRoundedCorners (1.5f);
        for (auto x : {13.0f, 17.0f, 21.0f})
            shape.addPath (rectPath (x, 16.5f, 2.0f, 11.5f, 1.0f)); // slots

        shape.addPath (rectPath (7.0f, 8.5f, 22.0f, 3.2f, 1.0f)); // lid
        shape.addPath (rectPath (14.0f, 5.0f, 8.0f, 4.5f, 1.2f)); // handle
        shape.addPath (rectPath (16.0f, 6.6f, 4.0f, 2.0f, 0.6f)); // handle opening
        shape.setUsingNonZeroWinding (false);
        return shape;
    }

    // Scales the grid by size / 36: a 36-pixel icon draws the grid one to one, and an 18-pixel
    // icon draws it at half scale. The accent is filled over the shape with the same transform. A
    // null accent skips that step, as for the delete icon and for the save icon when not over.
    juce::Image renderIcon (int size, const juce::Path& shape, juce::Colour colour, const juce::Path* accent,
                            juce::Colour accentColour)
    {
        auto image = shading::makeImage (size, size, true);
        juce::Graphics g (image);
        const auto toImage = juce::AffineTransform::scale ((float)size / iconGrid);

        g.setColour (colour);
        g.fillPath (shape, toImage);

        if (accent != nullptr)
        {
            g.setColour (accentColour);
            g.fillPath (*accent, toImage);
        }

        return image;
    }

    // Sizes follow the area height. For a 27-high area, h is 5.4 and w is about 3.35, so the arms
    // reach 5.4 above and below the centre and the tip sits about 2 units from it. sign flips the
    // x offsets, so next points right and previous points left. The stroke's outline is returned,
    // so callers can fill it and cast a shadow from it like any other shape.
    juce::Path chevron (juce::Rectangle<float> area, ArrowDirection direction)
    {
        const auto c = area.getCentre();
        const auto h = area.getHeight() * 0.2f;
        const auto w = h * 0.62f;
        const auto sign = direction == ArrowDirection::next ? 1.0f : -1.0f;

        juce::Path line;
        line.startNewSubPath (c.x - sign * w * 0.6f, c.y - h);
        line.lineTo (c.x + sign * w * 0.6f, c.y);
        line.lineTo (c.x - sign * w * 0.6f, c.y + h);

        juce::Path stroked;
        // The stroke width also scales with the height, for example 2.43 for a 27-high area, with
        // rounded joins and ends.
        juce::PathStrokeType (area.getHeight() * 0.09f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, line);
        return stroked;
    }
} // namespace

juce::Image renderArrowButton (int width, int height, ArrowDirection direction, bool over)
{
    auto image = shading::makeImage (width, height, true);
    juce::Graphics g (image);

    // The 2-pixel inset leaves room inside the image for the 1.5-pixel outline stroke.
    const auto area = image.getBounds().toFloat().reduced (2.0f);
    const auto panel = shading::roundedRect (area, 5.0f);
    const auto arrow = chevron (area, direction);

    // When over, the arrow's glow is drawn before the arrow itself, so the glow sits underneath
    // it; a zero offset spreads the glow evenly on all sides.
    if (over)
    {
        shading::fillVertical (g, panel, area.getY(), area.getBottom(), colours::slate, colours::slateDark);
        g.setColour (colours::lightBlue.withAlpha (0.7f));
        g.strokePath (panel, juce::PathStrokeType (1.5f));
        shading::dropShadow (g, arrow, colours::lightBlue.withAlpha (0.8f), 3.0f, {});
        g.setColour (colours::lightBlue);
    }
    else
    {
        // When not over, the panel is a flat dark fill with an outline graded from top to bottom.
        g.setColour (juce::Colour (20, 22, 26));
        g.fillPath (panel);
        g.setGradientFill (
            juce::ColourGradient::vertical (colours::shadow, area.getY(), juce::Colour (47, 54, 64), area.getBottom()));
        g.strokePath (panel, juce::PathStrokeType (1.5f));
        g.setColour (juce::Colour (203, 206, 215));
    }

    // Each branch ends by setting the colour, and the arrow is filled in that colour.
    g.fillPath (arrow);
    return image;
}

juce::Image renderSaveIcon (int size, ButtonState state)
{
    // The label is a local so that the pointer passed to renderIcon stays valid for the whole
    // call.
    const auto label = floppyLabel();
    return renderIcon (size, floppyShape(), iconColourFor (state), state == ButtonState::over ? &label : nullptr,
                       colours::lightBlue);
}

juce::Image renderDeleteIcon (int size, ButtonState state)
{
    return renderIcon (size, binShape(), iconColourFor (state), nullptr, {});
}

// For a 58 x 27 button: the corner is 3.375, the icon is 16 pixels at (7, 6), the text starts at
// about x 26, and the font is 13.5 high. All of these come from the height, not the width.
juce::Image renderPresetButton (int width, int height, bool isSave, ButtonState state, const ArtworkFonts& fonts)
{
    auto image = shading::makeImage (width, height, true);
    juce::Graphics g (image);

    const auto bounds = image.getBounds().toFloat();
    const auto buttonColours = coloursFor (state);
    const auto corner = bounds.getHeight() * 0.125f;

    // A full-size black rounded rectangle goes under the panel. The panel is inset by 1.5, so a
    // black rim shows around it.
    g.setColour (colours::shadow);
    g.fillRoundedRectangle (bounds, corner);

    const auto panelArea = bounds.reduced (1.5f);
    const auto panel = shading::roundedRect (panelArea, corner);
    // The panel gradient runs between 8 % brighter and 8 % darker versions of the state's panel
    // colour.
    shading::fillVertical (g, panel, panelArea.getY(), panelArea.getBottom(), buttonColours.panel.brighter (0.08f),
                           buttonColours.panel.darker (0.08f));
    shading::bevelEdge (g, panel, 1.0f, colours::highlight.withAlpha (0.15f), colours::shadow.withAlpha (0.2f));

    const auto iconSize = juce::roundToInt (bounds.getHeight() * 0.6f);
    const auto icon = isSave ? renderSaveIcon (iconSize, state) : renderDeleteIcon (iconSize, state);
    const auto iconX = bounds.getHeight() * 0.25f;
    // The icon is centred vertically; its offset is rounded to whole pixels, so the image is not
    // resampled.
    g.drawImageAt (icon, juce::roundToInt (iconX), juce::roundToInt ((bounds.getHeight() - (float)iconSize) * 0.5f));

    // The text starts after the icon plus a gap of 12 % of the height and is left-aligned in the
    // rest of the button.
    const auto textArea = bounds.withTrimmedLeft (iconX + (float)iconSize + bounds.getHeight() * 0.12f);
    shading::drawTrackedText (g, isSave ? "Save" : "Delete", textArea, fonts.light (bounds.getHeight() * 0.5f),
                              buttonColours.text, juce::Justification::centredLeft);
    return image;
}
} // namespace kelvo::artwork
