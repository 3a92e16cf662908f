// The text slider driven through a real window: typing, the ways an edit ends, the pop-up fader
// on the plug-in editor and the label's text after every edit.

#include "ParameterReading.h"
#include "controls/TextSlider.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test
{
namespace
{
    constexpr auto knee = "stereoKnee";           // 0 to 9, step 0.01
    constexpr auto sidechain = "stereoSidechain"; // 20 to 350 Hz, step 0.1
    constexpr int panelSize = 300;
    const juce::Point<int> panelPosition { 40, 30 };

    /** A plug-in editor with nothing of its own, the window a text slider hangs its pop-up on. */
    class BareEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit BareEditor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner)
        {
            setSize (420, 380);
        }
    };

    /** Text sliders on a panel inside a plug-in editor, as the section panels hold them, in a
        real window. */
    class TextSliderTest : public ::testing::Test
    {
    protected:
        TextSliderTest()
        {
            editor.addAndMakeVisible (panel);
            panel.setBounds (juce::Rectangle<int> (panelSize, panelSize).withPosition (panelPosition));
        }

        TextSlider& addLabel (const juce::String& id, juce::Rectangle<int> bounds, int popupXOffset = -20)
        {
            auto& label = *labels.emplace_back (std::make_unique<TextSlider> (processor.getState(), id, popupXOffset));
            panel.addAndMakeVisible (label);
            label.setBounds (bounds);
            return label;
        }

        void openWindow (juce::Component& content) { window = std::make_unique<TestWindow> (content); }
        void openWindow() { openWindow (editor); }

        void startEditing (TextSlider& label)
        {
            window->wait (500); // no double-click with an earlier click
            window->click (window->centreOf (label));
        }

        /** A knee text slider at 3.25 in the open window, being edited. */
        TextSlider& startEditingKnee (juce::Rectangle<int> bounds)
        {
            setParameterValue (processor, knee, 3.25f);
            auto& label = addLabel (knee, bounds);
            openWindow();
            startEditing (label);
            return label;
        }

        void pressReturn() { window->pressKey (juce::KeyPress (juce::KeyPress::returnKey)); }
        void pressEscape() { window->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)); }

        /** The pop-up lies in front of everything else on the editor while the text is edited. */
        juce::Component* popup() const
        {
            const auto count = editor.getNumChildComponents();
            auto* front = count > 0 ? editor.getChildComponent (count - 1) : nullptr;
            return front == &panel ? nullptr : front;
        }

        juce::Rectangle<int> boundsInEditor (const juce::Component& component) const
        {
            return editor.getLocalArea (&component, component.getLocalBounds());
        }

        PluginProcessor processor;
        BareEditor editor { processor };
        juce::Component panel;
        std::vector<std::unique_ptr<TextSlider>> labels;
        std::unique_ptr<TestWindow> window;
    };

    /** How an edit of a text slider ends. */
    enum class Ending
    {
        returnKey,
        clickOutside,
        clickOnThePopupsEmptyPart,
        windowLosesFocus,
        escapeKey
    };

    struct EndingCase
    {
        Ending ending;
        float expectedKnee; // the edit starts at 3.25, "6.5" is typed
    };

    void PrintTo (const EndingCase& c, std::ostream* os) { *os << "ending " << static_cast<int> (c.ending); }

    class TextSliderEnding : public TextSliderTest, public ::testing::WithParamInterface<EndingCase>
    {
    };

    struct TypingCase
    {
        const char* typed;
        const char* kept;
    };

    void PrintTo (const TypingCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

    class TextSliderTyping : public TextSliderTest, public ::testing::WithParamInterface<TypingCase>
    {
    };

    struct EditCase
    {
        const char* id;
        float before;
        const char* typed;
        float after;
    };

    void PrintTo (const EditCase& c, std::ostream* os) { *os << c.id << " " << c.before << " \"" << c.typed << '"'; }

    class TextSliderEdit : public TextSliderTest, public ::testing::WithParamInterface<EditCase>
    {
    };

    struct PlacementCase
    {
        juce::Rectangle<int> label;
        int popupXOffset;
        int expectedLeftFromLabel;
    };

    void PrintTo (const PlacementCase& c, std::ostream* os)
    {
        *os << c.label.getWidth() << " x " << c.label.getHeight() << ", offset " << c.popupXOffset;
    }

    class TextSliderPopupPlacement : public TextSliderTest, public ::testing::WithParamInterface<PlacementCase>
    {
    };

    struct ShownTextCase
    {
        const char* id;
        float value;
        juce::Rectangle<int> label;
        bool faderDragged; // the pop-up's fader has written a new text into the open editor
    };

    void PrintTo (const ShownTextCase& c, std::ostream* os)
    {
        *os << c.id << " " << c.value << (c.faderDragged ? ", fader dragged" : "");
    }

    class TextSliderEditedText : public TextSliderTest, public ::testing::WithParamInterface<ShownTextCase>
    {
    };

    /** The columns of a label in which its text shows, while it is edited, with and without the
        caret drawn over it. */
    struct TextColumns
    {
        std::vector<int> drawn;   // where glyphs are drawn, the caret hidden
        std::vector<int> visible; // where glyphs still show with the caret drawn
    };

    juce::CaretComponent* findCaret (juce::Component& component)
    {
        if (auto* caret = dynamic_cast<juce::CaretComponent*> (&component))
            return caret;

        for (auto* child : component.getChildren())
            if (auto* caret = findCaret (*child))
                return caret;

        return nullptr;
    }

    /** Columns where the two pictures differ: where something was drawn in one only. */
    std::vector<int> differingColumns (const juce::Image& a, const juce::Image& b)
    {
        std::vector<int> columns;

        for (int x = 0; x < a.getWidth(); ++x)
        {
            for (int y = 0; y < a.getHeight(); ++y)
            {
                if (! coloursMatch (a.getPixelAt (x, y), b.getPixelAt (x, y), 24))
                {
                    columns.push_back (x);
                    break;
                }
            }
        }

        return columns;
    }

    /** A glyph shows where the label painted differs from the label painted with its text made
        invisible. The caret blinks, so it is drawn or hidden on purpose; it blinks on the
        caret's timer, which paints alone do not run. */
    TextColumns textColumnsWhileEditing (TextSlider& label)
    {
        auto& textEditor = *label.getCurrentTextEditor();
        auto* caret = findCaret (textEditor);

        if (caret == nullptr)
            return {};

        const auto paintWithCaret = [&] (bool shown)
        {
            caret->setVisible (shown);
            return paintToImage (label);
        };

        const auto withCaret = paintWithCaret (true);
        const auto withoutCaret = paintWithCaret (false);

        textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::transparentBlack);
        textEditor.applyColourToAllText (juce::Colours::transparentBlack, true);

        const auto caretAlone = paintWithCaret (true);
        const auto nothing = paintWithCaret (false);

        return { differingColumns (withoutCaret, nothing), differingColumns (withCaret, caretAlone) };
    }
} // namespace

TEST_F (TextSliderTest, ShowsTheParametersTextInItsColourAtHeightEleven)
{
    setParameterValue (processor, knee, 4.5f);
    auto& label = addLabel (knee, { 10, 10, 140, 26 });

    EXPECT_EQ (label.getText(), textOf (processor, knee));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 11.0f);

    const auto textColour = juce::Colour (0xFFF96565);
    const auto image = paintToImage (label);
    EXPECT_GT (countPixelsNearer (image, image.getBounds(), textColour, juce::Colours::transparentBlack), 20);

    // Text of any colour would be nearer to it than to nothing: each pixel the text covers well
    // is the text colour itself, only its coverage differs.
    int otherColour = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (pixel.getAlpha() >= 64 && ! coloursMatch (pixel.withAlpha (1.0f), textColour, 8))
                ++otherColour;
        }
    }

    EXPECT_EQ (otherColour, 0);
}

TEST_P (TextSliderTyping, OnlyDigitsAndPointsUpToFiveCharactersReachTheText)
{
    auto& label = addLabel (knee, { 10, 10, 140, 26 });
    openWindow();
    startEditing (label);
    ASSERT_TRUE (label.isBeingEdited());

    window->type (GetParam().typed);

    EXPECT_EQ (label.getCurrentTextEditor()->getText(), GetParam().kept);
    pressEscape();
}

INSTANTIATE_TEST_SUITE_P (Restrictions, TextSliderTyping,
                          ::testing::Values (TypingCase { "123456", "12345" },
                                             TypingCase { "-3", "3" },
                                             TypingCase { "3-1", "31" },
                                             TypingCase { "a1b", "1" },
                                             TypingCase { "1 2", "12" },
                                             TypingCase { "1,5", "15" },
                                             TypingCase { "1.25", "1.25" }));

TEST_P (TextSliderEnding, TypedTextIsAppliedUnlessEscaped)
{
    auto& label = startEditingKnee ({ 10, 10, 140, 26 });
    ASSERT_NE (popup(), nullptr);
    window->type ("6.5");

    switch (GetParam().ending)
    {
        case Ending::returnKey: pressReturn(); break;
        case Ending::clickOutside: window->click (window->toWindow (editor, { 400.0f, 370.0f })); break;
        case Ending::clickOnThePopupsEmptyPart: window->click (window->toWindow (*popup(), { 50.0f, 20.0f })); break;
        case Ending::windowLosesFocus: window->getPeer().handleFocusLoss(); break;
        case Ending::escapeKey: pressEscape(); break;
    }

    window->settle();

    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_EQ (popup(), nullptr);
    EXPECT_FLOAT_EQ (valueOf (processor, knee), GetParam().expectedKnee);
    EXPECT_EQ (label.getText(), textOf (processor, knee));
}

INSTANTIATE_TEST_SUITE_P (Endings, TextSliderEnding,
                          ::testing::Values (EndingCase { Ending::returnKey, 6.5f },
                                             EndingCase { Ending::clickOutside, 6.5f },
                                             EndingCase { Ending::clickOnThePopupsEmptyPart, 6.5f },
                                             EndingCase { Ending::windowLosesFocus, 6.5f },
                                             EndingCase { Ending::escapeKey, 3.25f }));

// After every edit the label shows the parameter's own text, also when the typed value, once
// limited and snapped, is the value the parameter already holds. A new value reaches the
// parameter as one whole gesture; an unchanged one sends nothing.
TEST_P (TextSliderEdit, AfterReturnTheLabelShowsTheParametersText)
{
    const auto& edit = GetParam();
    setParameterValue (processor, edit.id, edit.before);
    auto& label = addLabel (edit.id, { 10, 10, 80, 29 });
    openWindow();
    startEditing (label);
    window->type (edit.typed);
    GestureLog log (processor, { edit.id });
    pressReturn();

    const auto changes = edit.after != edit.before;
    EXPECT_EQ (log.beginsOf (edit.id), changes ? 1 : 0);
    EXPECT_EQ (log.values.size(), changes ? 1u : 0u);
    EXPECT_TRUE (changesLieInsideGestures (log.steps, changes ? juce::StringArray (edit.id) : juce::StringArray()));
    window->settle();

    EXPECT_FLOAT_EQ (valueOf (processor, edit.id), edit.after);
    EXPECT_EQ (label.getText(), textOf (processor, edit.id));
    EXPECT_NE (label.getText(), juce::String (edit.typed));
}

INSTANTIATE_TEST_SUITE_P (Values, TextSliderEdit,
                          ::testing::Values (EditCase { knee, 0.0f, "4.5", 4.5f },
                                             EditCase { knee, 0.0f, "4.567", 4.57f },
                                             EditCase { knee, 3.0f, "99999", 9.0f },
                                             EditCase { knee, 9.0f, "99999", 9.0f },
                                             EditCase { knee, 5.0f, "5", 5.0f },
                                             EditCase { sidechain, 200.0f, "150", 150.0f },
                                             EditCase { sidechain, 20.0f, "5", 20.0f }));

TEST_P (TextSliderPopupPlacement, HangsFivePixelsBelowTheLabelShiftedByItsOffset)
{
    const auto& placement = GetParam();
    auto& label = addLabel (knee, placement.label, placement.popupXOffset);
    openWindow();
    startEditing (label);
    ASSERT_NE (popup(), nullptr);

    const auto labelInEditor = boundsInEditor (label);
    EXPECT_EQ (popup()->getBounds(),
               juce::Rectangle<int> (labelInEditor.getX() + placement.expectedLeftFromLabel,
                                     labelInEditor.getBottom() + 5, 100, 25));

    // The fader takes the pop-up's top 11 px; the editor is lifted by a pixel.
    ASSERT_EQ (popup()->getNumChildComponents(), 1);
    EXPECT_EQ (popup()->getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 0, 100, 11));
    EXPECT_EQ (label.getCurrentTextEditor()->getBounds(), label.getLocalBounds().translated (0, -1));
}

INSTANTIATE_TEST_SUITE_P (Widths, TextSliderPopupPlacement,
                          ::testing::Values (PlacementCase { { 100, 150, 140, 26 }, -20, 0 },
                                             PlacementCase { { 100, 150, 80, 29 }, -20, -30 },
                                             PlacementCase { { 100, 150, 81, 29 }, -20, -29 },
                                             PlacementCase { { 100, 150, 140, 26 }, -1, 20 },
                                             PlacementCase { { 100, 150, 140, 26 }, 7, 27 }));

// The caret, two pixels wide and drawn over the text, must not stand on the first character: at
// height 11 a digit is only a few pixels wide.
TEST_P (TextSliderEditedText, ShowsItsFirstCharacterWithTheCaretDrawn)
{
    const auto& shown = GetParam();
    setParameterValue (processor, shown.id, shown.value);
    auto& label = addLabel (shown.id, shown.label);
    openWindow();
    startEditing (label);
    ASSERT_TRUE (label.isBeingEdited());
    auto& textEditor = *label.getCurrentTextEditor();

    if (shown.faderDragged)
    {
        ASSERT_NE (popup(), nullptr);
        window->click (window->toWindow (*popup()->getChildComponent (0), { 17.0f, 5.0f }));
        window->settle();
        ASSERT_EQ (textEditor.getText(), textOf (processor, shown.id));
    }
    else
    {
        // Typing still replaces the whole text.
        ASSERT_EQ (textEditor.getHighlightedRegion(), juce::Range<int> (0, textEditor.getTotalNumChars()));
    }

    const auto secondCharacter = textEditor.getCaretRectangleForCharIndex (1).getPosition();
    const auto secondCharacterX = label.getLocalPoint (&textEditor, secondCharacter).x;

    const auto columns = textColumnsWhileEditing (label);
    ASSERT_FALSE (columns.drawn.empty());
    ASSERT_LT (columns.drawn.front(), secondCharacterX);

    for (auto x : columns.drawn)
    {
        if (x >= secondCharacterX)
            break;

        EXPECT_NE (std::find (columns.visible.begin(), columns.visible.end(), x), columns.visible.end())
            << "the first character of \"" << textEditor.getText() << "\" is covered in column " << x;
    }

    pressEscape();
}

INSTANTIATE_TEST_SUITE_P (KneeAndSidechain, TextSliderEditedText,
                          ::testing::Values (ShownTextCase { knee, 0.0f, { 10, 10, 140, 26 }, false },
                                             ShownTextCase { sidechain, 20.0f, { 10, 10, 80, 29 }, false },
                                             ShownTextCase { knee, 0.0f, { 10, 10, 140, 26 }, true },
                                             ShownTextCase { sidechain, 20.0f, { 10, 10, 80, 29 }, true }));

TEST_F (TextSliderTest, MovingOrResizingTheLabelWhileEditingTakesThePopupAlong)
{
    auto& label = addLabel (knee, { 100, 150, 140, 26 });
    openWindow();
    startEditing (label);
    ASSERT_NE (popup(), nullptr);

    label.setTopLeftPosition (60, 40);
    EXPECT_EQ (popup()->getPosition(), boundsInEditor (label).getBottomLeft().translated (0, 5));

    label.setSize (80, 29);
    EXPECT_EQ (popup()->getPosition(), boundsInEditor (label).getBottomLeft().translated (-30, 5));
    EXPECT_EQ (label.getCurrentTextEditor()->getBounds(), label.getLocalBounds());
}

TEST_F (TextSliderTest, DraggingThePopupFaderKeepsTheEditOpenAndTheTextFollows)
{
    auto& label = startEditingKnee ({ 100, 150, 140, 26 });
    window->type ("1");
    ASSERT_NE (popup(), nullptr);
    auto& fader = *popup()->getChildComponent (0);

    // The fader's travel is its left 85 px: 17 px is a fifth of the range, 68 px four fifths.
    window->press (window->toWindow (fader, { 17.0f, 5.0f }));
    EXPECT_FLOAT_EQ (valueOf (processor, knee), 1.8f);

    window->dragTo (window->toWindow (fader, { 40.0f, 5.0f }));
    window->dragTo (window->toWindow (fader, { 68.0f, 5.0f }));
    window->release (window->toWindow (fader, { 68.0f, 5.0f }));
    window->settle();

    EXPECT_FLOAT_EQ (valueOf (processor, knee), 7.2f);
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), label.getCurrentTextEditor());
    EXPECT_EQ (label.getCurrentTextEditor()->getText(), textOf (processor, knee));

    pressReturn();
    window->settle();
    EXPECT_FLOAT_EQ (valueOf (processor, knee), 7.2f);
    EXPECT_EQ (label.getText(), textOf (processor, knee));
}

// The edit can end while the pop-up's fader is held: the typed value then joins the fader's open
// gesture, which ends at the release, rather than beginning a second one inside it.
TEST_F (TextSliderTest, ReturnWhileThePopupFaderIsHeldSetsTheValueInsideTheFadersGesture)
{
    startEditingKnee ({ 100, 150, 140, 26 });
    ASSERT_NE (popup(), nullptr);
    auto& fader = *popup()->getChildComponent (0);
    GestureLog log (processor, { knee });

    const auto held = window->toWindow (fader, { 17.0f, 5.0f });
    window->press (held);
    ASSERT_EQ (log.beginsOf (knee), 1);

    // The fader has written its value into the text: a new one replaces it all.
    window->pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    window->type ("6");
    pressReturn();
    window->release (held);
    window->settle();

    EXPECT_FLOAT_EQ (valueOf (processor, knee), 6.0f);
    EXPECT_EQ (log.beginsOf (knee), 1);
    EXPECT_TRUE (changesLieInsideGestures (log.steps, { knee }));
}

TEST_F (TextSliderTest, WithoutAPluginEditorTheTextIsEditedWithoutPopup)
{
    juce::Component plainParent;
    plainParent.setSize (300, 200);
    auto label = std::make_unique<TextSlider> (processor.getState(), knee, -20);
    plainParent.addAndMakeVisible (*label);
    label->setBounds (20, 20, 140, 26);
    openWindow (plainParent);

    startEditing (*label);
    ASSERT_TRUE (label->isBeingEdited());
    EXPECT_EQ (plainParent.getNumChildComponents(), 1);
    EXPECT_EQ (label->getNumChildComponents(), 1); // the text editor only

    label->setTopLeftPosition (30, 30);
    label->setSize (80, 29);
    window->type ("4");
    pressReturn();
    window->settle();

    EXPECT_FLOAT_EQ (valueOf (processor, knee), 4.0f);
    EXPECT_EQ (label->getText(), textOf (processor, knee));
}

TEST_F (TextSliderTest, TextSlidersOnOneParameterFollowEachOtherAndTheParameter)
{
    auto& first = addLabel (knee, { 10, 10, 140, 26 });
    auto& second = addLabel (knee, { 10, 100, 140, 26 });
    openWindow();

    startEditing (first);
    window->type ("2.5");
    pressReturn();
    window->settle();
    EXPECT_EQ (second.getText(), textOf (processor, knee));
    EXPECT_FLOAT_EQ (valueOf (processor, knee), 2.5f);

    setParameterValue (processor, knee, 8.0f);
    window->settle();
    EXPECT_EQ (first.getText(), textOf (processor, knee));
    EXPECT_EQ (second.getText(), textOf (processor, knee));
}

} // namespace kelvo::test
