/*
 * Renders one picture of the main panel at any size by painting layers from the layout onto a
 * fresh image, back to front. render builds a Scale from the requested size over the layout's
 * panel size, and every draw step maps layout rectangles and points through it, so the layout
 * stays in panel pixels. Lengths such as corner radii, blur sizes and line widths scale by the
 * horizontal factor only. Recessed areas share drawRecess, and captions are turned into glyph
 * paths so their shadows can be painted before the text is filled. The only state is the fonts
 * reference and the mode, which decides which choice captions are lit.
 */
#include "MainPanelRenderer.h"

#include "Palette.h"
#include "Shading.h"

namespace kelvo::artwork
{
namespace
{
    // Lays the text out on one line inside the area and returns it as a path, which the callers
    // shadow and fill with shading helpers instead of drawing it as text.
    juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                         juce::Justification justification)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1,
                              1.0f);
        juce::Path path;
        glyphs.createPath (path);
        return path;
    }
} // namespace

juce::Font captionFont (const ArtworkFonts& fonts, layout::CaptionStyle style, float scale)
{
    // The caption height is given in panel pixels, so it is multiplied by the vertical scale;
    // tracking comes from the style as it is.
    auto font = fonts.caption (layout::captionHeight (style) * scale);
    font.setExtraKerningFactor (layout::captionTracking (style));
    return font;
}

layout::Rect MainPanelRenderer::Scale::operator() (layout::Rect r) const
{
    // Scales the position and the size alike, so a picture twice as wide as the panel doubles both
    // x and width.
    return {r.getX() * x, r.getY() * y, r.getWidth() * x, r.getHeight() * y};
}

juce::Point<float> MainPanelRenderer::Scale::point (juce::Point<float> p) const
{
    return {p.x * x, p.y * y};
}

MainPanelRenderer::MainPanelRenderer (const ArtworkFonts& fontsToUse, layout::PanelMode modeToShow) :
    fonts (fontsToUse), mode (modeToShow)
{
}

juce::Image MainPanelRenderer::render (int width, int height) const
{
    // A picture of exactly width by height pixels; each layer below covers the result of the one
    // before.
    auto image = shading::makeImage (width, height, false);
    juce::Graphics g (image);
    // Separate horizontal and vertical factors, so a picture whose aspect differs from the panel's
    // stretches instead of letterboxing; at the panel's own size both are 1.
    const Scale s {(float)width / layout::panelWidth, (float)height / layout::panelHeight};

    // Order matters: the backdrop fills everything, plates and wells sit on it, and captions come
    // last so no well paints over their text.
    drawBackdrop (g, s, image.getBounds().toFloat());
    drawSectionPlate (g, s);
    drawSeparators (g, s);
    drawMeterWells (g, s);
    drawScreen (g, s);
    drawAnalyserGrid (g, s);
    drawControlWells (g, s);
    drawStatusBar (g, s);
    drawCaptions (g, s);
    return image;
}

void MainPanelRenderer::drawBackdrop (juce::Graphics& g, const Scale& s, juce::Rectangle<float> all) const
{
    g.setGradientFill (
        juce::ColourGradient::vertical (colours::backdropTop, all.getY(), colours::backdropBottom, all.getBottom()));
    g.fillRect (all);

    // A broad, faint light over the middle and darker corners.
    const auto centre = s.point ({layout::panelWidth * 0.5f, layout::panelHeight * 0.4f});
    // A radial gradient: faint highlight at the centre, fading to nothing 620 panel pixels (scaled
    // by x) to the right of it.
    g.setGradientFill (juce::ColourGradient (colours::highlight.withAlpha (0.035f), centre.x, centre.y,
                                             colours::highlight.withAlpha (0.0f), centre.x + s.length (620.0f),
                                             centre.y, true));
    g.fillRect (all);
    // A second radial layer does the opposite, clear at the centre and darkest at the bottom-right
    // corner, so the corners darken.
    g.setGradientFill (juce::ColourGradient (colours::shadow.withAlpha (0.0f), centre.x, centre.y,
                                             colours::shadow.withAlpha (0.3f), all.getRight(), all.getBottom(), true));
    g.fillRect (all);

    // The edge under the top bar.
    g.setColour (colours::shadow.withAlpha (0.5f));
    // A dark strip 1.2 panel pixels tall along the top of the picture.
    g.fillRect (all.withHeight (s.length (1.2f)));
}

void MainPanelRenderer::drawSectionPlate (juce::Graphics& g, const Scale& s) const
{
    const auto area = s (layout::sectionPlate);
    const auto plate = shading::roundedRect (area, s.length (8.0f));

    // The shadow goes first so the plate fill covers its inner part and only the spread and offset
    // outside the plate show.
    shading::dropShadow (g, plate, colours::shadow.withAlpha (0.6f), s.length (9.0f), {0.0f, s.length (3.0f)});
    shading::fillVertical (g, plate, area.getY(), area.getBottom(), colours::plateTop, colours::plateBottom);
    // The bevel is drawn last over the filled plate, with highlight then shadow; the screen and
    // recesses pass these colours in the opposite order.
    shading::bevelEdge (g, plate, s.length (1.0f), colours::highlight.withAlpha (0.11f),
                        colours::shadow.withAlpha (0.4f));
}

void MainPanelRenderer::drawSeparators (juce::Graphics& g, const Scale& s) const
{
    // Each separator is a pair of strips: a dark one just left of x and a light one just right of
    // it.
    for (auto x : layout::separatorsX)
    {
        const auto top = s.point ({x, layout::separatorTop});
        const auto bottom = s.point ({x, layout::separatorBottom});
        const auto width = s.length (1.0f);

        // Grooves fade out at both ends.
        auto dark = juce::ColourGradient::vertical (colours::shadow.withAlpha (0.0f), top.y,
                                                    colours::shadow.withAlpha (0.0f), bottom.y);
        // Opaque only between 15 % and 85 % of the groove's height; both ends go to zero alpha.
        dark.addColour (0.15, colours::shadow.withAlpha (0.4f));
        dark.addColour (0.85, colours::shadow.withAlpha (0.4f));
        g.setGradientFill (dark);
        g.fillRect (juce::Rectangle<float> (top.x - width, top.y, width, bottom.y - top.y));

        // Copied so the light strip keeps the dark one's start and end points; clearColours drops
        // the stops, so both ends have to be added again.
        auto light = dark;
        light.clearColours();
        light.addColour (0.0, colours::highlight.withAlpha (0.0f));
        light.addColour (0.15, colours::highlight.withAlpha (0.06f));
        light.addColour (0.85, colours::highlight.withAlpha (0.06f));
        light.addColour (1.0, colours::highlight.withAlpha (0.0f));
        g.setGradientFill (light);
        g.fillRect (juce::Rectangle<float> (top.x, top.y, width, bottom.y - top.y));
    }
}

void MainPanelRenderer::drawMeterWells (juce::Graphics& g, const Scale& s) const
{
    drawRecess (g, s, layout::inputMeterWell, 5.0f, colours::well);
    drawRecess (g, s, layout::outputMeterWell, 5.0f, colours::well);

    const auto tickLength = layout::meterTickLength;
    g.setColour (colours::captionFaint);

    for (auto db : layout::meterScaleDb)
    {
        // The scale values are read as percentages of the meter's height measured down from its
        // top: a value of 30 on a 200 px meter puts the tick 60 px below the top.
        const auto inY = layout::inputMeter.getY() + (float)db / 100.0f * layout::inputMeter.getHeight();
        const auto outY = layout::outputMeter.getY() + (float)db / 100.0f * layout::outputMeter.getHeight();
        // Input ticks sit to the left of the input well and output ticks to the right of the
        // output well, each a gap away from it.
        const auto inLeft = layout::inputMeterWell.getX() - tickLength - layout::meterTickGap;
        const auto outLeft = layout::outputMeterWell.getRight() + layout::meterTickGap;

        // Each tick is one panel pixel tall, centred on its y.
        g.fillRect (s ({inLeft, inY - 0.5f, tickLength, 1.0f}));
        g.fillRect (s ({outLeft, outY - 0.5f, tickLength, 1.0f}));
    }

    drawRecess (g, s, layout::inValue.reduced (3.0f, 0.5f), 7.0f, colours::well.withAlpha (0.7f));
    drawRecess (g, s, layout::outValue.reduced (3.0f, 0.5f), 7.0f, colours::well.withAlpha (0.7f));
}

void MainPanelRenderer::drawScreen (juce::Graphics& g, const Scale& s) const
{
    const auto area = s (layout::screen);
    const auto screen = shading::roundedRect (area, s.length (6.0f));

    // The screen gets no drop shadow; it is filled and then given an inner shadow so it reads as
    // set into the plate.
    shading::fillVertical (g, screen, area.getY(), area.getBottom(), colours::screenTop, colours::screenBottom);

    {
        // The header fill is clipped to the rounded screen so it doesn't spill past the corners;
        // the saved state restores the clip before the inner shadow and bevel.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (screen);

        const auto header = s (layout::screenHeader);
        g.setColour (colours::highlight.withAlpha (0.03f));
        g.fillRect (header);
        g.setColour (colours::highlight.withAlpha (0.05f));
        // A one-pixel line just under the header, a little brighter than the header itself.
        g.fillRect (header.withY (header.getBottom()).withHeight (s.length (1.0f)));
    }

    shading::innerShadow (g, screen, colours::shadow.withAlpha (0.85f), s.length (4.0f), {0.0f, s.length (1.5f)});
    shading::bevelEdge (g, screen, s.length (1.0f), colours::shadow.withAlpha (0.5f),
                        colours::highlight.withAlpha (0.09f));
}

void MainPanelRenderer::drawAnalyserGrid (juce::Graphics& g, const Scale& s) const
{
    const auto plot = s (layout::analyserPlot);
    const auto lineWidth = s.length (1.0f);

    juce::Graphics::ScopedSaveState saved (g);
    // Clipping to the plot keeps line ends and half-pixel overhangs inside it; the saved state
    // undoes the clip when the function returns.
    g.reduceClipRegion (plot.toNearestInt());

    for (auto level : layout::gridLevelsDb)
    {
        // Only the y of the mapped point is used; analyserY gives the level's panel y, which is
        // then scaled.
        const auto y = s.point ({0.0f, layout::analyserY (level)}).y;
        g.setColour (colours::gridLine);
        g.fillRect (juce::Rectangle<float> (plot.getX(), y - lineWidth * 0.5f, plot.getWidth(), lineWidth));
    }

    for (auto frequency : layout::gridFrequencies)
    {
        // Frequencies that also appear in the labelled list get the stronger line colour; every
        // other one gets the plain grid colour.
        const auto labelled = std::find (layout::gridLabelledFrequencies.begin(), layout::gridLabelledFrequencies.end(),
                                         frequency) != layout::gridLabelledFrequencies.end();
        const auto x = s.point ({layout::analyserX (frequency), 0.0f}).x;
        g.setColour (labelled ? colours::gridLineStrong : colours::gridLine);
        // Lines are centred on their position, so a 1-pixel line at x starts half a pixel to its
        // left.
        g.fillRect (juce::Rectangle<float> (x - lineWidth * 0.5f, plot.getY(), lineWidth, plot.getHeight()));
    }
}

void MainPanelRenderer::drawControlWells (juce::Graphics& g, const Scale& s) const
{
    // The pad and the two meters get wells 2 panel pixels larger on each side than the controls
    // they hold.
    drawRecess (g, s, layout::xyPad.expanded (2.0f), 6.0f, colours::well);
    drawRecess (g, s, layout::sectionMeter.expanded (2.0f), 3.0f, colours::well);
    drawRecess (g, s, layout::gainReductionStrip.expanded (2.0f), 3.0f, colours::well);
    drawRecess (g, s, layout::curveBox.reduced (1.0f, 2.0f), 9.0f, colours::well);
}

void MainPanelRenderer::drawStatusBar (juce::Graphics& g, const Scale& s) const
{
    drawRecess (g, s, layout::statusBar, 6.0f, colours::shadow.withAlpha (0.25f));
}

void MainPanelRenderer::drawRecess (juce::Graphics& g, const Scale& s, layout::Rect area, float corner,
                                    juce::Colour fill) const
{
    const auto scaled = s (area);
    // Corner radii are given in panel pixels like every other length and scaled here.
    const auto recess = shading::roundedRect (scaled, s.length (corner));

    g.setColour (fill);
    g.fillPath (recess);
    // Fill first, then the inner shadow offset downward, then the bevel, the same order the screen
    // uses.
    shading::innerShadow (g, recess, colours::shadow.withAlpha (0.8f), s.length (2.5f), {0.0f, s.length (1.0f)});
    shading::bevelEdge (g, recess, s.length (1.0f), colours::shadow.withAlpha (0.45f),
                        colours::highlight.withAlpha (0.09f));
}

void MainPanelRenderer::drawCaptions (juce::Graphics& g, const Scale& s) const
{
    for (const auto& caption : layout::captions())
    {
        // The wordmark caption supplies only its area; its two words are drawn from fixed strings
        // in drawWordmark.
        if (caption.style == layout::CaptionStyle::wordmark)
            drawWordmark (g, s, caption.area);
        else
            drawCaption (g, s, caption);
    }
}

void MainPanelRenderer::drawCaption (juce::Graphics& g, const Scale& s, const layout::Caption& caption) const
{
    auto font = captionFont (fonts, caption.style, s.y);
    const auto lit = isLit (caption);
    auto colour = colours::caption;

    switch (caption.style)
    {
        case layout::CaptionStyle::heading:
            // knobName and wordmark keep the default caption colour; choice captions turn orange
            // only when lit in the current mode.
            colour = colours::captionDim;
            break;
        case layout::CaptionStyle::choice:
            colour = lit ? colours::orange : colours::captionDim;
            break;
        case layout::CaptionStyle::scale:
            colour = colours::captionDim;
            break;
        case layout::CaptionStyle::knobName:
        case layout::CaptionStyle::wordmark:
            break;
    }

    // The font height already follows the vertical scale, so the horizontal scale x/y makes widths
    // follow the horizontal one: at s = {2, 1} the text keeps its height and doubles its width.
    font.setHorizontalScale (s.x / s.y);
    const auto path = textPath (caption.text, font, s (caption.area), caption.justification);

    // A lit caption gets an orange glow with no offset; others get a small dark shadow shifted
    // downward.
    if (lit)
        shading::dropShadow (g, path, colours::orange.withAlpha (0.7f), s.length (3.0f), {});
    else
        shading::dropShadow (g, path, colours::shadow.withAlpha (0.6f), s.length (1.0f), {0.0f, s.length (0.7f)});

    g.setColour (colour);
    g.fillPath (path);
}

void MainPanelRenderer::drawWordmark (juce::Graphics& g, const Scale& s, layout::Rect area) const
{
    const auto bold = captionFont (fonts, layout::CaptionStyle::wordmark, s.y);
    // The second word uses the light face at the bold font's height and with its tracking, so both
    // words match in size and spacing.
    auto light = fonts.light (bold.getHeight());
    light.setExtraKerningFactor (bold.getExtraKerningFactor());

    const juce::String first ("KELVO"), second ("VORO");
    const auto gap = s.length (7.0f);
    const auto firstWidth = bold.getStringWidthFloat (first);
    const auto total = firstWidth + gap + light.getStringWidthFloat (second);
    const auto box = s (area);
    // The two words and the gap are centred as one block: with widths 100 and 80 and a 14 px gap
    // the total is 194, so in a box centred at 500 the first word starts at 403 and the second at
    // 517.
    const auto x = box.getCentreX() - total * 0.5f;

    juce::Path path;
    path.addPath (textPath (first, bold, box.withX (x).withWidth (firstWidth + gap), juce::Justification::centredLeft));
    // The second box is wider than the word needs; with left justification the extra width only
    // keeps the word on one line at its start.
    path.addPath (
        textPath (second, light, box.withX (x + firstWidth + gap).withWidth (total), juce::Justification::centredLeft));

    shading::dropShadow (g, path, colours::shadow.withAlpha (0.6f), s.length (1.0f), {0.0f, s.length (0.7f)});
    g.setColour (colours::wordmark);
    g.fillPath (path);
}

bool MainPanelRenderer::isLit (const layout::Caption& caption) const
{
    // Lit when the renderer's mode appears in the caption's list; an empty list never lights it.
    return std::find (caption.litIn.begin(), caption.litIn.end(), mode) != caption.litIn.end();
}
} // namespace kelvo::artwork
