#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Where everything on the main panel pictures goes, in the pixels of the 1250 x 338 main panel
    that the pictures fill (the pictures are drawn larger and scaled down by the editor).

    The first group repeats where the editor puts its components and its painted texts, so the
    pictures can frame them and keep their own captions clear of them. The second group is the
    pictures' own: plates, wells, and the caption table. Moving a caption is one edit in
    captions(). */
namespace kelvo::artwork::layout
{
using Rect = juce::Rectangle<float>;

inline constexpr float panelWidth = 1250.0f;
inline constexpr float panelHeight = 338.0f;

/** The section panel's origin in the main panel: every section control is offset by it. */
inline const juce::Point<float> sectionOrigin {125.0f, 27.0f};

Rect inSection (float x, float y, float w, float h);

// --- The editor's components, in main-panel pixels.
inline const Rect inputMeter {77.0f, 39.0f, 18.0f, 247.0f};
inline const Rect outputMeter {1161.0f, 41.0f, 18.0f, 254.0f};
inline const Rect inValue {54.0f, 298.0f, 62.0f, 15.0f};
inline const Rect outValue {1138.0f, 298.0f, 62.0f, 15.0f};
inline const Rect analyser {588.0f, 66.0f, 406.0f, 155.0f};
inline const Rect modeToggle {1019.0f, 41.0f, 81.0f, 73.0f};
inline const Rect editToggle {1019.0f, 140.0f, 81.0f, 73.0f};
inline const Rect curveBox {572.0f, 224.0f, 35.0f, 22.0f};
inline const Rect gainReductionStrip {584.0f, 73.0f, 8.0f, 143.0f};

inline const Rect thresholdKnob = inSection (25.0f, 39.0f, 67.0f, 67.0f);
inline const Rect makeUpKnob = inSection (25.0f, 171.0f, 67.0f, 67.0f);
inline const Rect ratioKnob = inSection (152.0f, 13.0f, 53.0f, 52.0f);
inline const Rect attackKnob = inSection (153.0f, 112.0f, 53.0f, 52.0f);
inline const Rect releaseKnob = inSection (153.0f, 212.0f, 54.0f, 52.0f);
inline const Rect autoGainButton = inSection (10.0f, 269.0f, 15.0f, 17.0f);
inline const Rect xyPad = inSection (308.0f, 46.0f, 142.0f, 144.0f);
inline const Rect wetKnob = inSection (903.0f, 215.0f, 63.0f, 57.0f);
inline const Rect kneeSlider = inSection (790.0f, 194.0f, 140.0f, 26.0f);
inline const Rect thresholdSlider = inSection (495.0f, 29.0f, 345.0f, 172.0f);
inline const Rect sidechainSlider = inSection (790.0f, 239.0f, 80.0f, 29.0f);
inline const Rect sectionMeter = inSection (279.0f, 46.0f, 18.0f, 144.0f);

/** The analyser's plot inside its component: 20 Hz to 20 kHz across, 0 dB 16 px below the top
    of the plot and -48 dB at its bottom. */
inline const Rect analyserPlot {620.0f, 82.0f, 342.0f, 133.0f};
inline constexpr float analyserZeroDbY = 98.0f;

/** Texts the editor paints over the panel, where their glyphs land (11 px high). */
struct PaintedText
{
    const char* sample; // the longest text painted there
    Rect area;
    bool isValue; // a value (drawn in the accent colours) rather than a label
};

std::vector<PaintedText> paintedTexts();

/** Everything the editor puts on the panel that a caption must not cover: components and
    painted texts. The analyser is not among them: its grid and grid labels belong to it. */
std::vector<Rect> occupiedAreas();

// --- The pictures' own shapes.
inline const Rect sectionPlate {118.0f, 26.0f, 1016.0f, 290.0f};
inline const Rect screen {386.0f, 38.0f, 614.0f, 182.0f};
inline const Rect screenHeader {386.0f, 38.0f, 614.0f, 19.0f};
inline const Rect statusBar {392.0f, 266.0f, 606.0f, 29.0f};
inline const Rect inputMeterWell {71.0f, 33.0f, 30.0f, 259.0f};
inline const Rect outputMeterWell {1155.0f, 33.0f, 30.0f, 268.0f};
inline const std::vector<float> separatorsX {247.0f, 362.0f, 1009.0f};
inline constexpr float separatorTop = 40.0f;
inline constexpr float separatorBottom = 214.0f;

/** How a caption is set. */
enum class CaptionStyle
{
    knobName, // the name of a control
    heading,  // small capitals over a group
    choice,   // one position of a mode switch, with a lamp
    scale,    // small numbers on a scale
    wordmark  // the product name
};

/** Type size of a caption style, in panel pixels. */
float captionHeight (CaptionStyle style);

/** Extra letter spacing of a caption style, as a fraction of its height. */
float captionTracking (CaptionStyle style);

/** Which main panel picture a choice caption is lit in. */
enum class PanelMode
{
    neutral, // before the editor knows the mode: nothing lit
    stereo,
    mid,
    side
};

struct Caption
{
    juce::String text;
    Rect area;
    CaptionStyle style;
    juce::Justification justification = juce::Justification::centred;
    std::vector<PanelMode> litIn {};
};

/** The captions the pictures carry, in drawing order. */
std::vector<Caption> captions();

/** Decibel marks beside the main meters: the meters' bars drop by their depth in dB over their
    height, 0 dB at the top and -100 dB at the bottom. */
inline const std::vector<int> meterScaleDb {0, 6, 12, 18, 24, 36, 48, 60, 80};
inline const std::vector<int> meterScaleLabelsDb {0, 12, 24, 48};
inline constexpr float meterTickLength = 4.0f;
inline constexpr float meterTickGap = 1.5f;  // between a well and its ticks
inline constexpr float meterScaleGap = 8.0f; // between a well and its numbers

/** Frequencies of the analyser's grid lines, the labelled ones drawn stronger. */
inline const std::vector<float> gridFrequencies {50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f};
inline const std::vector<float> gridLabelledFrequencies {100.0f, 1000.0f, 10000.0f};
inline const std::vector<float> gridLevelsDb {-12.0f, -24.0f, -36.0f};

/** x of a frequency on the analyser's plot. */
float analyserX (float frequency);

/** y of a level in dB on the analyser's plot. */
float analyserY (float levelDb);
} // namespace kelvo::artwork::layout
