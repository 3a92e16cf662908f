#pragma once

#include "ArtworkFonts.h"
#include "MainPanelLayout.h"

namespace kelvo::artwork
{
/** The font a caption is set in, for a picture scaled by the given factor from panel pixels. */
juce::Font captionFont (const ArtworkFonts& fonts, layout::CaptionStyle style, float scale = 1.0f);

/** Draws one of the main panel pictures: the panel's plates, wells and screen, the analyser's
    grid and every caption the editor does not paint, with the mode switch's labels lit for the
    given mode. Positions come from the layout in panel pixels and are scaled to the picture. */
class MainPanelRenderer
{
public:
    MainPanelRenderer (const ArtworkFonts& fontsToUse, layout::PanelMode modeToShow);

    /** An opaque picture of the given size. */
    juce::Image render (int width, int height) const;

private:
    /** Maps panel pixels to picture pixels. */
    struct Scale
    {
        float x;
        float y;

        layout::Rect operator() (layout::Rect r) const;
        juce::Point<float> point (juce::Point<float> p) const;
        float length (float panelPixels) const { return panelPixels * x; }
    };

    void drawBackdrop (juce::Graphics& g, const Scale& s, juce::Rectangle<float> all) const;
    void drawSectionPlate (juce::Graphics& g, const Scale& s) const;
    void drawSeparators (juce::Graphics& g, const Scale& s) const;
    void drawMeterWells (juce::Graphics& g, const Scale& s) const;
    void drawScreen (juce::Graphics& g, const Scale& s) const;
    void drawAnalyserGrid (juce::Graphics& g, const Scale& s) const;
    void drawControlWells (juce::Graphics& g, const Scale& s) const;
    void drawStatusBar (juce::Graphics& g, const Scale& s) const;
    void drawCaptions (juce::Graphics& g, const Scale& s) const;
    void drawCaption (juce::Graphics& g, const Scale& s, const layout::Caption& caption) const;
    void drawWordmark (juce::Graphics& g, const Scale& s, layout::Rect area) const;

    void drawRecess (juce::Graphics& g, const Scale& s, layout::Rect area, float corner, juce::Colour fill) const;
    bool isLit (const layout::Caption& caption) const;

    const ArtworkFonts& fonts;
    layout::PanelMode mode;
};
} // namespace kelvo::artwork
