/*
 * Builds the tables the main panel pictures are drawn from: the editor's painted texts, the
 * rectangles captions must avoid, and the caption list, plus the type size and tracking of each
 * caption style and the analyser's frequency and level mapping. captions() places knob names and
 * headings by hand, derives the switch choice labels from the toggle geometry, and appends meter
 * scale numbers and analyser grid labels computed from the header's tables. All coordinates are
 * main-panel pixels; inSection shifts section coordinates by sectionOrigin.
 */
#include "MainPanelLayout.h"

#include "ToggleArt.h"

namespace kelvo::artwork::layout
{
namespace
{
    // Defaults to centred; the Auto label passes centredLeft so it sits beside its button.
    Caption knobName (const juce::String& text, Rect area,
                      juce::Justification justification = juce::Justification::centred)
    {
        return {text, area, CaptionStyle::knobName, justification};
    }

    Caption heading (const juce::String& text, Rect area)
    {
        return {text, area, CaptionStyle::heading};
    }

    // A choice label under one end of a mode switch's track, lit in the given modes.
    Caption choiceUnder (const juce::String& text, Rect toggle, bool onSide, std::vector<PanelMode> litIn)
    {
        // The label is as wide as the switch knob at the chosen end, 12 px tall, and centred 9 px
        // below the track's bottom, right under where the knob rests in that position.
        const auto track = ToggleGeometry::trackWithin (toggle);
        const auto knob = ToggleGeometry::knobWithin (toggle, onSide);
        const auto area = Rect (knob.getWidth(), 12.0f).withCentre ({knob.getCentreX(), track.getBottom() + 9.0f});
        return {text, area, CaptionStyle::choice, juce::Justification::centred, std::move (litIn)};
    }

    // One label per entry of meterScaleLabelsDb, with y linear in dB over the meter height: for
    // the input meter (y 39, height 247), 24 dB lands at 39 + 0.24 × 247 ≈ 98.3. Each label is a
    // 20 × 10 box centred on that y and placed meterScaleGap outside the well edge, aligned
    // towards the well.
    void addMeterScale (std::vector<Caption>& list, Rect meter, bool leftOfMeter, float wellEdge)
    {
        for (auto db : meterScaleLabelsDb)
        {
            const auto y = meter.getY() + (float)db / 100.0f * meter.getHeight();
            // Depths are shown as negative numbers, except 0, which has no sign.
            const auto text = db == 0 ? juce::String ("0") : "-" + juce::String (db);
            const auto area = leftOfMeter ? Rect (wellEdge - meterScaleGap - 20.0f, y - 5.0f, 20.0f, 10.0f)
                                          : Rect (wellEdge + meterScaleGap, y - 5.0f, 20.0f, 10.0f);
            list.push_back ({text, area, CaptionStyle::scale,
                             leftOfMeter ? juce::Justification::centredRight : juce::Justification::centredLeft});
        }
    }

    // Each label starts 3 px right of its grid line, along the bottom of the plot. Frequencies of
    // 1000 and above are written in k, so 10000 becomes "10k".
    void addGridLabels (std::vector<Caption>& list)
    {
        for (auto frequency : gridLabelledFrequencies)
        {
            const auto text = frequency >= 1000.0f ? juce::String (juce::roundToInt (frequency / 1000.0f)) + "k"
                                                   : juce::String (juce::roundToInt (frequency));
            list.push_back ({text, Rect (analyserX (frequency) + 3.0f, analyserPlot.getBottom() - 11.0f, 26.0f, 10.0f),
                             CaptionStyle::scale, juce::Justification::centredLeft});
        }
    }
} // namespace

// For example, inSection (25, 39, 67, 67) starts at 150, 66 in the panel.
Rect inSection (float x, float y, float w, float h)
{
    return Rect (x, y, w, h) + sectionOrigin;
}

// Glyph areas of the texts the editor paints; each sample is the longest text shown at that spot,
// and isValue marks the accent-coloured values.
std::vector<PaintedText> paintedTexts()
{
    return {
        {"Curve", {538.0f, 228.0f, 32.0f, 14.0f}, false},
        {"Thresh", {400.0f, 45.0f, 34.0f, 12.0f}, false},
        {"-40.0 dB", {392.0f, 58.0f, 42.0f, 12.0f}, true},
        {"GR", {580.0f, 45.0f, 18.0f, 12.0f}, false},
        {"Compression:", {629.0f, 43.0f, 67.0f, 12.0f}, false},
        {"Stereo", {720.0f, 43.0f, 36.0f, 12.0f}, true},
        {"Out:", {900.0f, 43.0f, 24.0f, 12.0f}, false},
        {"-100.00 dB", {916.0f, 43.0f, 54.0f, 12.0f}, true},
        {"Knee:", {885.0f, 227.0f, 30.0f, 12.0f}, false},
        {"Compression Ratio:", {442.0f, 274.0f, 98.0f, 12.0f}, false},
        {"Limiter", {538.0f, 274.0f, 36.0f, 12.0f}, true},
        {"Auto Makeup:", {710.0f, 274.0f, 70.0f, 12.0f}, false},
        {"Disabled", {784.0f, 274.0f, 44.0f, 12.0f}, true},
        {"Sidechain:", {861.0f, 274.0f, 54.0f, 12.0f}, false},
        {"-40.0 dB", {160.0f, 136.0f, 44.0f, 12.0f}, true},
        {"30.0 dB", {161.0f, 267.0f, 44.0f, 12.0f}, true},
        {"-12.0 dB", {60.0f, 299.0f, 50.0f, 13.0f}, true},
        {"-12.0 dB", {1144.0f, 299.0f, 50.0f, 13.0f}, true},
    };
}

// Lists the 17 component areas first, including just the two toggle tracks, and then the 18
// painted text areas, 35 rectangles in all.
std::vector<Rect> occupiedAreas()
{
    std::vector<Rect> areas {
        inputMeter,
        outputMeter,
        curveBox,
        gainReductionStrip,
        thresholdKnob,
        makeUpKnob,
        ratioKnob,
        attackKnob,
        releaseKnob,
        autoGainButton,
        xyPad,
        wetKnob,
        kneeSlider,
        sidechainSlider,
        sectionMeter,
        // Only the visible switch of each toggle: its labels sit in the clear part of the picture.
        ToggleGeometry::trackWithin (modeToggle),
        ToggleGeometry::trackWithin (editToggle),
    };

    for (const auto& text : paintedTexts())
        areas.push_back (text.area);

    return areas;
}

// Entries are in drawing order: the hand-placed captions first, then the input scale, the output
// scale and the analyser labels. M/S is lit in both mid and side. No caption lists neutral, so
// nothing is lit in that mode. The input scale hangs off the left edge of its well, the output
// scale off the right edge.
std::vector<Caption> captions()
{
    std::vector<Caption> list {
        knobName ("Threshold", {140.0f, 50.0f, 87.0f, 14.0f}),
        knobName ("Makeup", {140.0f, 182.0f, 87.0f, 14.0f}),
        knobName ("Auto", {153.0f, 297.0f, 44.0f, 15.0f}, juce::Justification::centredLeft),
        knobName ("Ratio", {262.0f, 94.0f, 83.0f, 14.0f}),
        knobName ("Attack", {263.0f, 193.0f, 83.0f, 14.0f}),
        knobName ("Release", {264.0f, 293.0f, 83.0f, 14.0f}),
        knobName ("Wet", {1019.0f, 300.0f, 81.0f, 13.0f}),

        heading ("MODE", {1019.0f, 48.0f, 81.0f, 12.0f}),
        choiceUnder ("Stereo", modeToggle, false, {PanelMode::stereo}),
        choiceUnder ("M/S", modeToggle, true, {PanelMode::mid, PanelMode::side}),

        heading ("EDIT", {1019.0f, 147.0f, 81.0f, 12.0f}),
        choiceUnder ("Mid", editToggle, false, {PanelMode::mid}),
        choiceUnder ("Side", editToggle, true, {PanelMode::side}),

        heading ("INPUT", {50.0f, 317.0f, 70.0f, 12.0f}),
        heading ("OUTPUT", {1134.0f, 317.0f, 70.0f, 12.0f}),

        {"KELVO VORO", {525.0f, 320.0f, 200.0f, 15.0f}, CaptionStyle::wordmark},
    };

    addMeterScale (list, inputMeter, true, inputMeterWell.getX());
    addMeterScale (list, outputMeter, false, outputMeterWell.getRight());
    addGridLabels (list);
    return list;
}

// knobName breaks out of the switch to the 12 px default below.
float captionHeight (CaptionStyle style)
{
    switch (style)
    {
        case CaptionStyle::heading:
            return 9.5f;
        case CaptionStyle::choice:
            return 10.0f;
        case CaptionStyle::scale:
            return 9.0f;
        case CaptionStyle::wordmark:
            return 12.5f;
        case CaptionStyle::knobName:
            break;
    }

    return 12.0f;
}

// The values are fractions of the type height: a wordmark at 12.5 px gets 0.3 × 12.5 = 3.75 px of
// extra spacing per letter.
float captionTracking (CaptionStyle style)
{
    switch (style)
    {
        case CaptionStyle::heading:
            return 0.14f;
        case CaptionStyle::wordmark:
            return 0.3f;
        case CaptionStyle::knobName:
            return 0.02f;
        case CaptionStyle::choice:
        case CaptionStyle::scale:
            break;
    }

    return 0.0f;
}

// Log scale over three decades from 20 Hz, so the frequency must be above zero. 20 Hz maps to the
// plot's left edge at 620 and 20 kHz to its right edge at 962; 1 kHz lands at 620 + 342 × 1.699 /
// 3 ≈ 813.7.
float analyserX (float frequency)
{
    const auto decades = std::log10 (frequency) - std::log10 (20.0f);
    return analyserPlot.getX() + analyserPlot.getWidth() * decades / 3.0f;
}

// Linear in dB from analyserZeroDbY at 0 dB to the plot bottom at 215 for -48 dB: -12 dB gives 98
// + 0.25 × 117 = 127.25. Positive levels land above the zero line.
float analyserY (float levelDb)
{
    return analyserZeroDbY + (-levelDb / 48.0f) * (analyserPlot.getBottom() - analyserZeroDbY);
}
} // namespace kelvo::artwork::layout
