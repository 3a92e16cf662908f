// Where every part of the window lands at its fixed size of 1250 x 375.

#include "EditorFixture.h"

#include <functional>

namespace kelvo::test
{
namespace
{
    // Checks where the fixed-size window places each of its parts and each control of a compressor
    // panel, by pixel rectangle. Each Placement pairs a readable name with a function that pulls a
    // rectangle out of the opened editor and the rectangle expected there. The two tables each
    // feed a parameterised suite, which runs one test per entry against the fixture's open editor.
    // Further tests check that the three panels share one control layout, what the curve box
    // offers, that the oversampling selector stays hidden, and that the window cannot be resized.
    struct Placement
    {
        const char* name;
        // A function rather than a component, so that an entry can also read an area the editor
        // computes itself, such as the gain value areas or the gain-reduction strip, which are
        // rectangles and not components.
        std::function<juce::Rectangle<int> (PluginEditor&)> bounds;
        juce::Rectangle<int> expected;
    };

    // Google Test prints a parameter through this when a case fails, so the failure names the part
    // instead of dumping the struct's bytes.
    std::ostream& operator<< (std::ostream& os, const Placement& placement) { return os << placement.name; }

    // getBounds is relative to the component's parent, so every expected rectangle below is in its
    // parent's coordinates, not the window's.
    juce::Rectangle<int> boundsOf (const juce::Component& component) { return component.getBounds(); }

    const Placement windowLayout[] = {
        { "window", [] (PluginEditor& e) { return boundsOf (e).withZeroOrigin(); }, { 0, 0, 1250, 375 } },
        { "top panel", [] (PluginEditor& e) { return boundsOf (e.topPanel); }, { 0, 0, 1250, 38 } },
        // Rounded up from 337.5: one pixel hangs below the window's bottom edge.
        { "main panel", [] (PluginEditor& e) { return boundsOf (e.mainPanel); }, { 0, 38, 1250, 338 } },
        { "save dialog", [] (PluginEditor& e) { return boundsOf (*e.savePresetOverlay); }, { 0, 0, 1250, 375 } },
        { "delete question", [] (PluginEditor& e) { return boundsOf (*e.deleteOverlay); }, { 0, 0, 1250, 375 } },
        { "stereo panel", [] (PluginEditor& e) { return boundsOf (e.stereoGUI); }, { 125, 27, 1000, 287 } },
        { "mid panel", [] (PluginEditor& e) { return boundsOf (e.midGUI); }, { 125, 27, 1000, 287 } },
        { "side panel", [] (PluginEditor& e) { return boundsOf (e.sideGUI); }, { 125, 27, 1000, 287 } },
        { "analyser", [] (PluginEditor& e) { return boundsOf (*e.mainPanel.analyser); }, { 588, 66, 406, 155 } },
        { "mid/side switch", [] (PluginEditor& e) { return boundsOf (*e.midSideModeButton); }, { 1019, 79, 81, 73 } },
        { "mid or side switch", [] (PluginEditor& e) { return boundsOf (*e.midSideProcessButton); }, { 1019, 178, 81, 73 } },
        { "curve box", [] (PluginEditor& e) { return boundsOf (e.curveBox); }, { 572, 262, 35, 22 } },
        { "input gain value", [] (PluginEditor& e) { return e.inValueArea; }, { 54, 336, 62, 15 } },
        { "output gain value", [] (PluginEditor& e) { return e.outValueArea; }, { 1138, 336, 62, 15 } },
        { "gain-reduction strip", [] (PluginEditor& e) { return e.getGainReductionStripArea(); }, { 584, 111, 8, 143 } },
        { "preset bar", [] (PluginEditor& e) { return boundsOf (*e.topPanel.presetBox); }, { 360, 8, 375, 27 } },
        { "input meter", [] (PluginEditor& e) { return boundsOf (*e.mainPanel.inputMeter); }, { 77, 39, 18, 247 } },
        { "input fader", [] (PluginEditor& e) { return boundsOf (*e.mainPanel.inGainSlider); }, { 80, 41, 12, 247 } },
        { "output meter", [] (PluginEditor& e) { return boundsOf (*e.mainPanel.outputMeter); }, { 1161, 41, 18, 254 } },
        { "output fader", [] (PluginEditor& e) { return boundsOf (*e.mainPanel.outGainSlider); }, { 1164, 37, 12, 254 } },
    };

    // Measured on the mid panel alone; the test further down carries these positions over to the
    // stereo and side panels by comparing their children with the mid panel's.
    const Placement panelLayout[] = {
        { "threshold knob", [] (PluginEditor& e) { return boundsOf (*e.midGUI.thresholdKnob); }, { 25, 39, 67, 67 } },
        { "make-up knob", [] (PluginEditor& e) { return boundsOf (*e.midGUI.makeUpKnob); }, { 25, 171, 67, 67 } },
        { "ratio knob", [] (PluginEditor& e) { return boundsOf (*e.midGUI.ratioKnob); }, { 152, 13, 53, 52 } },
        { "attack knob", [] (PluginEditor& e) { return boundsOf (*e.midGUI.attackKnob); }, { 153, 112, 53, 52 } },
        { "release knob", [] (PluginEditor& e) { return boundsOf (*e.midGUI.releaseKnob); }, { 153, 212, 54, 52 } },
        { "auto make-up switch", [] (PluginEditor& e) { return boundsOf (*e.midGUI.autoGainButton); }, { 10, 269, 15, 17 } },
        { "transfer-curve pad", [] (PluginEditor& e) { return boundsOf (*e.midGUI.xySlider); }, { 308, 46, 142, 144 } },
        { "wet knob", [] (PluginEditor& e) { return boundsOf (*e.midGUI.wetKnob); }, { 903, 215, 63, 57 } },
        { "knee text", [] (PluginEditor& e) { return boundsOf (*e.midGUI.kneeSlider); }, { 790, 194, 140, 26 } },
        { "threshold line", [] (PluginEditor& e) { return boundsOf (*e.midGUI.thresholdSlider); }, { 495, 29, 345, 172 } },
        { "side-chain text", [] (PluginEditor& e) { return boundsOf (*e.midGUI.sidechainSlider); }, { 790, 239, 80, 29 } },
        { "panel meter", [] (PluginEditor& e) { return boundsOf (e.midGUI.meter); }, { 279, 46, 18, 144 } },
        { "line over the left bar", [] (PluginEditor& e) { return boundsOf (*e.midGUI.leftMeterThresholdSlider); }, { 279, 46, 7, 144 } },
        { "line over the right bar", [] (PluginEditor& e) { return boundsOf (*e.midGUI.rightMeterThresholdSlider); }, { 290, 46, 7, 144 } },
    };

    // Two empty suites so that each table gets a suite of its own, one test per entry.
    class WindowLayout : public OpenEditor, public ::testing::WithParamInterface<Placement> {};
    class PanelLayout : public OpenEditor, public ::testing::WithParamInterface<Placement> {};
} // namespace

TEST_P (WindowLayout, PlacesEachPartAtItsPixels)
{
    EXPECT_EQ (GetParam().bounds (*editor), GetParam().expected);
}

// No name generator is given, so cases are numbered by their index in the table; the failure
// message still shows the part's name through operator<<.
INSTANTIATE_TEST_SUITE_P (Editor, WindowLayout, ::testing::ValuesIn (windowLayout));

TEST_P (PanelLayout, PlacesEachControlAtItsPixels)
{
    EXPECT_EQ (GetParam().bounds (*editor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Editor, PanelLayout, ::testing::ValuesIn (panelLayout));

TEST_F (OpenEditor, GivesAllThreePanelsTheSameControlLayout)
{
    for (auto* panel : { &editor->stereoGUI, &editor->sideGUI })
    {
        // An assertion, not an expectation: with differing child counts the loop below would index
        // past the end of the mid panel's children.
        ASSERT_EQ (panel->getNumChildComponents(), editor->midGUI.getNumChildComponents());

        // Children are paired by index, so this holds only while all three panels add their
        // controls in the same order.
        for (int i = 0; i < panel->getNumChildComponents(); ++i)
            EXPECT_EQ (panel->getChildComponent (i)->getBounds(), editor->midGUI.getChildComponent (i)->getBounds());
    }
}

TEST_F (OpenEditor, ShowsTheCurveChoiceAndKeepsTheOversamplingSelectorHidden)
{
    // Item IDs start at 1, and "Log" is the choice shown when the window opens with the parameter
    // at its default.
    ASSERT_EQ (editor->curveBox.getNumItems(), 2);
    EXPECT_EQ (editor->curveBox.getItemText (0), "Lin");
    EXPECT_EQ (editor->curveBox.getItemId (0), 1);
    EXPECT_EQ (editor->curveBox.getItemText (1), "Log");
    EXPECT_EQ (editor->curveBox.getItemId (1), 2);
    EXPECT_EQ (editor->curveBox.getText(), "Log");

    auto& oversampling = editor->topPanel.oversamplingBox;
    // Never added to a parent, so it is never shown, and it has no items, yet its attachment is
    // still created.
    EXPECT_EQ (oversampling.getParentComponent(), nullptr);
    EXPECT_EQ (oversampling.getNumItems(), 0);
    EXPECT_NE (editor->topPanel.oversamplingAttachment, nullptr);
}

TEST_F (OpenEditor, IsAFixedSizeWindow)
{
    // The constants must match the 1250 x 375 expected for the window in the layout table.
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (editor->getWidth(), PluginEditor::windowWidth);
    EXPECT_EQ (editor->getHeight(), PluginEditor::windowHeight);
}

} // namespace kelvo::test
