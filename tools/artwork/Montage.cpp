/*
 * Builds one reference sheet showing the rendered artwork in the sizes and arrangements the editor
 * uses. Sheet renders each catalogue picture the first time it is asked for, by file name, caches
 * it, and draws filmstrip frames or whole pictures into rectangles. The section functions each
 * take the current top, draw a label and their content, and return where the next section starts.
 * renderMontage runs the whole sequence twice: once into a 1×1 scratch image to learn the height,
 * which also fills the cache, and once onto a sheet of that height.
 */
#include "Montage.h"

#include "MainPanelLayout.h"
#include "Palette.h"
#include "Shading.h"

#include <map>

namespace kelvo::artwork
{
namespace
{
    // 1310 is the 1262-wide section backings plus 24 px on each side; the backings start 6 px left
    // of the 30 px margin.
    constexpr int sheetWidth = 1310;
    constexpr int margin = 30;
    constexpr int labelHeight = 22;
    constexpr float topBarHeight = 38.0f;

    const juce::Colour sheetColour {0xFF101216};
    const juce::Colour valueTextColour {0xFF78C896};

    class Sheet
    {
    public:
        Sheet (const std::vector<Artwork>& catalogueToUse, const ArtworkFonts& fontsToUse) :
            catalogue (catalogueToUse), fonts (fontsToUse)
        {
        }

        // Looks the picture up in the cache and renders it only on the first request; a name
        // missing from the catalogue trips the assertion and caches an empty image.
        const juce::Image& get (const juce::String& fileName)
        {
            auto found = images.find (fileName);

            if (found == images.end())
            {
                const auto* artwork = findArtwork (catalogue, fileName);
                jassert (artwork != nullptr);
                found = images.emplace (fileName, artwork != nullptr ? artwork->render() : juce::Image()).first;
            }

            return found->second;
        }

        void label (juce::Graphics& g, const juce::String& text, int x, int y, int width = 1000)
        {
            shading::drawTrackedText (g, text,
                                      juce::Rectangle<float> ((float)x, (float)y, (float)width, (float)labelHeight),
                                      fonts.caption (13.0f), colours::caption, juce::Justification::centredLeft, 0.02f);
        }

        // Draws a frame of a filmstrip (or a whole picture) into a rectangle, as the editor does.
        void place (juce::Graphics& g, const juce::String& fileName, juce::Rectangle<float> area, int frame = 0)
        {
            const auto& image = get (fileName);
            const auto* artwork = findArtwork (catalogue, fileName);
            // In a multi-frame picture the frames are stacked vertically and are as tall as the
            // image is wide; a single-frame picture is used whole.
            const auto frameHeight = artwork != nullptr && artwork->frames > 1 ? image.getWidth() : image.getHeight();

            // Copies the source rows of the chosen frame, frame × frameHeight onwards, scaled into
            // the area rounded to whole pixels.
            g.drawImage (image, juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                         juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()), 0,
                         frame * frameHeight, image.getWidth(), frameHeight);
        }

        int frameCount (const juce::String& fileName) const
        {
            const auto* artwork = findArtwork (catalogue, fileName);
            // Names not in the catalogue count as one frame, so frame arithmetic on them gives
            // frame 0.
            return artwork != nullptr ? artwork->frames : 1;
        }

        const ArtworkFonts& getFonts() const { return fonts; }

    private:
        const std::vector<Artwork>& catalogue;
        const ArtworkFonts& fonts;
        std::map<juce::String, juce::Image> images;
    };

    void drawPad (juce::Graphics& g, Sheet& sheet, juce::Rectangle<float> area)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // Moving the origin anchors the tiled fill at the pad's top-left corner; the rectangle is
        // then drawn from zero because the origin has moved.
        g.setOrigin (area.getPosition().toInt());
        g.setTiledImageFill (sheet.get ("xySliderBackground.png"), 0, 0, 1.0f);
        g.fillRoundedRectangle (area.withZeroOrigin(), 5.0f);
    }

    void drawTopBar (juce::Graphics& g, Sheet& sheet, juce::Rectangle<float> bar)
    {
        g.setColour (colours::slateDark);
        g.fillRect (bar);

        // The preset bar's arrows where the editor puts them, the second one shown under the mouse.
        const auto x = bar.getX() + 360.0f;
        const auto y = bar.getY() + 8.0f;
        sheet.place (g, "prevPreset.png", {x, y, 26.0f, 27.0f});
        sheet.place (g, "nextPresetOver.png", {x + 30.0f, y, 26.0f, 27.0f});
        g.setColour (juce::Colour (20, 22, 26));
        g.fillRoundedRectangle ({x + 60.0f, y, 188.0f, 27.0f}, 5.0f);
    }

    int drawComposite (juce::Graphics& g, Sheet& sheet, int top)
    {
        sheet.label (g, "Stereo mode with the controls in place (knobs at typical settings)", margin, top);
        top += labelHeight + 4;

        // The bar and panel are drawn at panel size, so layout rectangles only need offsetting by
        // the panel's position to land on it.
        const auto bar = juce::Rectangle<float> ((float)margin, (float)top, layout::panelWidth, topBarHeight);
        drawTopBar (g, sheet, bar);

        const auto panel =
            juce::Rectangle<float> ((float)margin, bar.getBottom(), layout::panelWidth, layout::panelHeight);
        sheet.place (g, "KelvoCompStereo.png", panel);

        // Shifts a layout rectangle from panel coordinates to sheet coordinates.
        const auto at = [&panel] (layout::Rect r) { return r + panel.getPosition(); };
        // Maps a proportion from 0 to 1 onto a frame index: with 128 frames, 0.7 × 127 = 88.9
        // rounds to frame 89.
        const auto frameAt = [&sheet] (const juce::String& name, float proportion)
        { return juce::roundToInt (proportion * (float)(sheet.frameCount (name) - 1)); };

        sheet.place (g, "big_kelvo.png", at (layout::thresholdKnob), frameAt ("big_kelvo.png", 0.7f));
        sheet.place (g, "big_kelvo.png", at (layout::makeUpKnob), frameAt ("big_kelvo.png", 0.25f));
        sheet.place (g, "medium_kelvo.png", at (layout::ratioKnob), frameAt ("medium_kelvo.png", 0.1f));
        sheet.place (g, "medium_kelvo.png", at (layout::attackKnob), frameAt ("medium_kelvo.png", 0.02f));
        sheet.place (g, "medium_kelvo.png", at (layout::releaseKnob), frameAt ("medium_kelvo.png", 0.1f));
        sheet.place (g, "Analog_Slider_128.png", at (layout::wetKnob), frameAt ("Analog_Slider_128.png", 1.0f));
        sheet.place (g, "buttonOff.png", at (layout::autoGainButton));
        sheet.place (g, "toggle_02.png", at (layout::modeToggle));

        {
            juce::Graphics::ScopedSaveState saved (g);
            // The saved state keeps the 40 % opacity to the edit toggle alone.
            g.setOpacity (0.4f);
            sheet.place (g, "toggle_02.png", at (layout::editToggle));
        }

        drawPad (g, sheet, at (layout::xyPad));

        // Value texts as the medium knobs write them.
        g.setColour (valueTextColour);
        for (auto [rect, text] : {std::pair<layout::Rect, const char*> {layout::ratioKnob, "4"},
                                  {layout::attackKnob, "10"},
                                  {layout::releaseKnob, "100"}})
        {
            // The value text is 21 % of the knob's height, so a 52 px knob gets 10.92 px text.
            g.setFont (sheet.getFonts().light (0.21f * rect.getHeight()));
            g.drawFittedText (text, at (rect).toNearestInt(), juce::Justification::centred, 1);
        }

        // What the editor writes over the panel, at its size and in its colours.
        g.setFont (sheet.getFonts().light (11.0f));
        for (const auto& text : layout::paintedTexts())
        {
            g.setColour (text.isValue ? colours::accentRed : juce::Colour (0xFFF5F5F5));
            g.drawText (text.sample, at (text.area), juce::Justification::centred, false);
        }

        g.setColour (colours::accentRed);
        g.drawText ("Log", at (layout::curveBox), juce::Justification::centred, false);
        g.drawText ("6.0 dB", at (layout::kneeSlider).reduced (3.0f, 0.0f), juce::Justification::centredLeft, false);
        g.drawText ("120.0 Hz", at (layout::sidechainSlider).reduced (3.0f, 0.0f), juce::Justification::centredLeft,
                    false);

        // Fader thumbs over the main meters.
        sheet.place (g, "SliderThumb.png", at ({80.0f, 120.0f, 12.0f, 12.0f}));
        sheet.place (g, "SliderThumb.png", at ({1164.0f, 100.0f, 12.0f, 12.0f}));

        // The next section starts 30 px below the panel.
        return (int)panel.getBottom() + 30;
    }

    int drawPanels (juce::Graphics& g, Sheet& sheet, int top)
    {
        for (auto [file, title] : {std::pair<const char*, const char*> {
                                       "KelvoCompBackground.png", "KelvoCompBackground.png (before the mode is known)"},
                                   {"KelvoCompStereo.png", "KelvoCompStereo.png"},
                                   {"KelvoCompMid.png", "KelvoCompMid.png"},
                                   {"KelvoCompSide.png", "KelvoCompSide.png"}})
        {
            // Each panel takes its label line plus 4 px, then the panel height plus 24 px.
            sheet.label (g, juce::String (title) + "  at 1250 x 338", margin, top);
            top += labelHeight + 4;
            sheet.place (g, file, {(float)margin, (float)top, layout::panelWidth, layout::panelHeight});
            top += (int)layout::panelHeight + 24;
        }

        return top;
    }

    int drawKnobs (juce::Graphics& g, Sheet& sheet, int top)
    {
        struct Row
        {
            const char* file;
            float width;
            float height;
            bool valueText;
        };

        for (auto row : {Row {"big_kelvo.png", 67.0f, 67.0f, false}, Row {"medium_kelvo.png", 53.0f, 52.0f, true},
                         Row {"Analog_Slider_128.png", 63.0f, 57.0f, false}})
        {
            const auto frames = sheet.frameCount (row.file);
            sheet.label (g,
                         juce::String (row.file) + "  (" + juce::String (frames) +
                             " frames; first, quarters and last at display size, then first and last at full size)",
                         margin, top);
            top += labelHeight + 4;

            auto x = (float)margin;
            const auto backing =
                juce::Rectangle<float> ((float)margin - 6.0f, (float)top - 6.0f, 1250.0f + 12.0f, 0.0f);
            g.setColour (colours::plateTop);
            g.fillRoundedRectangle (backing.withHeight (row.height + 12.0f).withWidth (7.0f * (row.width + 14.0f)),
                                    6.0f);

            // 0.01 and 0.99 show the frames next to each end: with 128 frames they round to frames
            // 1 and 126.
            for (auto proportion : {0.0f, 0.01f, 0.25f, 0.5f, 0.75f, 0.99f, 1.0f})
            {
                const auto frame = juce::roundToInt (proportion * (float)(frames - 1));
                const auto area = juce::Rectangle<float> (x, (float)top, row.width, row.height);
                sheet.place (g, row.file, area, frame);

                if (row.valueText)
                {
                    g.setColour (valueTextColour);
                    g.setFont (sheet.getFonts().light (0.21f * row.height));
                    g.drawFittedText (juce::String (juce::roundToInt (1.0f + proportion * 30.0f)), area.toNearestInt(),
                                      juce::Justification::centred, 1);
                }

                x += row.width + 14.0f;
            }

            // The image width is also one frame's height, so it is the frame's full size.
            const auto fullSize = (float)sheet.get (row.file).getWidth();
            x += 20.0f;
            g.setColour (colours::plateTop);
            g.fillRoundedRectangle ({x - 6.0f, (float)top - 6.0f, 2.0f * fullSize + 22.0f, fullSize + 12.0f}, 6.0f);
            sheet.place (g, row.file, {x, (float)top, fullSize, fullSize}, 0);
            sheet.place (g, row.file, {x + fullSize + 10.0f, (float)top, fullSize, fullSize}, frames - 1);

            // The row is as tall as the larger of the display and full-size frames, plus 30 px.
            top += juce::jmax ((int)row.height, (int)fullSize) + 30;
        }

        return top;
    }

    int drawButtons (juce::Graphics& g, Sheet& sheet, int top)
    {
        sheet.label (g,
                     "Switches at display size (toggle_01/02 at 81 x 73, buttonOn/Off at 15 x 17), then at full size",
                     margin, top);
        top += labelHeight + 4;

        g.setColour (colours::plateTop);
        // 193 px covers the 181 px full-size toggles plus 6 px above and below.
        g.fillRoundedRectangle ({(float)margin - 6.0f, (float)top - 6.0f, 1262.0f, 193.0f}, 6.0f);

        auto x = (float)margin;
        for (auto file : {"toggle_01.png", "toggle_02.png"})
        {
            sheet.place (g, file, {x, (float)top, 81.0f, 73.0f});
            x += 95.0f;
        }

        for (auto file : {"buttonOn.png", "buttonOff.png"})
        {
            // The small buttons sit 28 px lower so they are roughly centred against the toggles.
            sheet.place (g, file, {x, (float)top + 28.0f, 15.0f, 17.0f});
            x += 30.0f;
        }

        x += 20.0f;
        for (auto file : {"toggle_01.png", "toggle_02.png"})
        {
            sheet.place (g, file, {x, (float)top, 180.0f, 181.0f});
            x += 190.0f;
        }

        for (auto file : {"buttonOn.png", "buttonOff.png"})
        {
            sheet.place (g, file, {x, (float)top + 28.0f, 44.0f, 38.0f});
            x += 60.0f;
        }

        return top + 181 + 30;
    }

    int drawPresetBar (juce::Graphics& g, Sheet& sheet, int top)
    {
        sheet.label (g,
                     "Preset bar: arrows at 26 x 27 and full size; save and delete icons at display size (11 px) and "
                     "full size on the button colours",
                     margin, top);
        top += labelHeight + 4;

        g.setColour (colours::slateDark);
        g.fillRect (juce::Rectangle<float> ((float)margin - 6.0f, (float)top - 6.0f, 1262.0f, 60.0f));

        auto x = (float)margin;
        for (auto file : {"prevPreset.png", "prevPresetOver.png", "nextPreset.png", "nextPresetOver.png"})
        {
            sheet.place (g, file, {x, (float)top + 8.0f, 26.0f, 27.0f});
            x += 32.0f;
        }

        x += 12.0f;
        for (auto file : {"prevPreset.png", "prevPresetOver.png", "nextPreset.png", "nextPresetOver.png"})
        {
            sheet.place (g, file, {x, (float)top, 42.0f, 40.0f});
            x += 48.0f;
        }

        x += 12.0f;
        // Each icon is shown over the button colour it is drawn on in the editor.
        const std::pair<const char*, juce::Colour> icons[] = {{"save_off.png", colours::panel},
                                                              {"save_over.png", colours::panelOver},
                                                              {"save_clicked.png", colours::lightBlue},
                                                              {"delete_off.png", colours::panel},
                                                              {"delete_clicked.png", colours::lightBlue}};
        for (const auto& [file, panelColour] : icons)
        {
            g.setColour (panelColour);
            // A 62 × 44 patch behind both sizes: the 11 px icon at the left and the 36 px one 18
            // px to its right.
            g.fillRoundedRectangle ({x - 4.0f, (float)top, 62.0f, 44.0f}, 4.0f);
            sheet.place (g, file, {x, (float)top + 16.0f, 11.0f, 11.0f});
            sheet.place (g, file, {x + 18.0f, (float)top + 4.0f, 36.0f, 36.0f});
            x += 72.0f;
        }

        return top + 60 + 20;
    }

    int drawOthers (juce::Graphics& g, Sheet& sheet, int top)
    {
        sheet.label (g,
                     "Fader thumb (11 x 11 and full size), pad ground tiled at 142 x 144, and the pictures kept in the "
                     "table but not shown by the editor",
                     margin, top);
        top += labelHeight + 4;

        g.setColour (colours::plateTop);
        g.fillRoundedRectangle ({(float)margin - 6.0f, (float)top - 6.0f, 1262.0f, 262.0f}, 6.0f);

        auto x = (float)margin;
        sheet.place (g, "SliderThumb.png", {x, (float)top + 10.0f, 11.0f, 11.0f});
        sheet.place (g, "SliderThumb.png", {x + 20.0f, (float)top + 10.0f, 13.0f, 14.0f});
        // The thumb at 11 × 11, then 13 × 14, then 39 × 42.
        sheet.place (g, "SliderThumb.png", {x + 40.0f, (float)top, 39.0f, 42.0f});
        x += 100.0f;

        drawPad (g, sheet, {x, (float)top, 142.0f, 144.0f});
        x += 162.0f;

        for (auto [file, width, height] : {std::tuple<const char*, float, float> {"savePreset.png", 96.0f, 40.0f},
                                           {"savePresetOver.png", 96.0f, 40.0f},
                                           {"savePresetHighlight.png", 96.0f, 40.0f},
                                           {"deletePreset.png", 108.0f, 40.0f},
                                           {"deletePresetHighlight.png", 108.0f, 40.0f}})
        {
            sheet.place (g, file, {x, (float)top, width, height});
            x += width + 12.0f;
        }

        // Back to the column after the pad, below the 40 px preset pictures, for the second row.
        x = (float)margin + 262.0f;
        for (auto file : {"analog_up.png", "analog_down.png"})
        {
            sheet.place (g, file, {x, (float)top + 50.0f, 63.0f, 63.0f});
            sheet.place (g, file, {x + 75.0f, (float)top + 50.0f, 200.0f, 200.0f});
            x += 300.0f;
        }

        // The backing is 262 px tall, enough for the 50 px offset plus the 200 px pictures.
        return top + 262 + 20;
    }
} // namespace

juce::Image renderMontage (const std::vector<Artwork>& catalogue, const ArtworkFonts& fonts)
{
    // A single Sheet serves both passes, so the second pass draws from the cache instead of
    // rendering again.
    Sheet sheet (catalogue, fonts);

    // Drawn twice: once to measure the height, once onto a sheet of that height.
    const auto drawAll = [&sheet] (juce::Graphics& g)
    {
        // The labels and sections share the 30 px margin as both the left edge and the first top.
        auto top = margin;
        sheet.label (g, "Kelvo Voro artwork, as the editor shows it", margin, top);
        top += labelHeight + 16;
        top = drawComposite (g, sheet, top);
        top = drawPanels (g, sheet, top);
        top = drawKnobs (g, sheet, top);
        top = drawButtons (g, sheet, top);
        top = drawPresetBar (g, sheet, top);
        top = drawOthers (g, sheet, top);
        return top;
    };

    // Everything drawn here falls outside the 1×1 image; only the returned height is kept.
    auto scratch = shading::makeImage (1, 1, false);
    juce::Graphics measuring (scratch);
    const auto height = drawAll (measuring);

    auto image = shading::makeImage (sheetWidth, height, false);
    juce::Graphics g (image);
    // Filled before drawing because the sections paint only their own backings and content.
    g.fillAll (sheetColour);
    drawAll (g);
    return image;
}
} // namespace kelvo::artwork
