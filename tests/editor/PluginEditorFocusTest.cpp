// The keyboard focus when the window loses it and gets it back around a click. In a host, under a
// window manager, a quick click into the plug-in's window costs the window its focus at the press
// (the window manager focuses the host's window), the click opens a field that takes the focus
// back, and the window hears that it has it again only once the click has been handled. The
// field must keep the focus, so that what is typed next reaches it.

#include "EditorFixture.h"
#include "ParameterChange.h"
#include "controls/ParameterReading.h"
#include "gui/TestWindow.h"

#include <ostream>
#include <string>

namespace kelvo::test
{
namespace
{
    constexpr auto knee = "stereoKnee";
    constexpr float kneeBefore = 3.25f;

    /** The control that holds the focus when the window loses it. */
    enum class FocusedFirst
    {
        autoSwitch,
        curveBox
    };

    /** What the click that the focus comes back around does, and how typing into it ends. */
    enum class Field
    {
        kneeEndedWithReturn,
        kneeEndedWithEscape,
        saveDialogsName // typed, then saved with OK
    };

    struct FocusCase
    {
        const char* name;
        FocusedFirst focusedFirst;
        Field field;
    };

    std::ostream& operator<< (std::ostream& os, const FocusCase& c) { return os << c.name; }

    std::string nameOf (const ::testing::TestParamInfo<FocusCase>& caseInfo) { return caseInfo.param.name; }

    const FocusCase focusCases[] = {
        { "kneeAfterAutoSwitch", FocusedFirst::autoSwitch, Field::kneeEndedWithReturn },
        { "kneeAfterCurveBox", FocusedFirst::curveBox, Field::kneeEndedWithReturn },
        { "kneeEscapedAfterAutoSwitch", FocusedFirst::autoSwitch, Field::kneeEndedWithEscape },
        { "saveDialogsNameAfterAutoSwitch", FocusedFirst::autoSwitch, Field::saveDialogsName },
    };

    /** The open popup menu's window, or null. */
    juce::Component* openMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* component = desktop.getComponent (i); component->getName() == "menu" && component->isVisible())
                return component;

        return nullptr;
    }

    juce::Component* menuRow (juce::Component& menu, const juce::String& text)
    {
        for (auto* row : menu.getChildren())
            if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return row;

        return nullptr;
    }

    class WindowFocusAroundAClick : public EditorInWindow, public ::testing::WithParamInterface<FocusCase>
    {
    protected:
        void SetUp() override
        {
            EditorInWindow::SetUp();
            setParameterValue (processor, knee, kneeBefore);
            window->settle();
        }

        void click (juce::Component& component)
        {
            window->wait (500); // no double-click with an earlier click
            window->click (window->centreOf (component));
        }

        /** Picks "Lin" from the curve box's menu, which leaves the box with the focus. */
        void useTheCurveBox()
        {
            click (editor->curveBox);
            ASSERT_TRUE (runMessageLoopUntil ([] { return openMenuWindow() != nullptr; })) << "the menu did not open";
            window->settle (300); // the menu takes no click released within 250 ms of opening

            auto* row = menuRow (*openMenuWindow(), "Lin");
            ASSERT_NE (row, nullptr);
            window->clickIn (*row, row->getLocalBounds().toFloat().getCentre());
            window->settle (50);
            ASSERT_EQ (openMenuWindow(), nullptr);
            ASSERT_EQ (editor->curveBox.getText(), juce::String ("Lin"));
        }

    };
} // namespace

TEST_P (WindowFocusAroundAClick, TheFieldTheClickOpenedKeepsTheFocusAndTakesTheKeys)
{
    const auto& focusCase = GetParam();
    auto& panel = editor->stereoGUI;
    ASSERT_TRUE (panel.isShowing());

    juce::Component& first = focusCase.focusedFirst == FocusedFirst::autoSwitch ? static_cast<juce::Component&> (*panel.autoGainButton)
                                                                                : editor->curveBox;

    if (focusCase.focusedFirst == FocusedFirst::autoSwitch)
        click (first);
    else
        useTheCurveBox();

    ASSERT_TRUE (first.hasKeyboardFocus (false));

    // As the platform layer handles the FocusOut that comes with the press, and, once the click
    // has been handled, the FocusIn that follows it.
    window->getPeer().handleFocusLoss();
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);

    auto& label = *panel.kneeSlider;
    auto& dialog = *editor->savePresetOverlay;

    if (focusCase.field == Field::saveDialogsName)
    {
        click (editor->topPanel.presetBox->saveButton);
        ASSERT_TRUE (dialog.isVisible());
    }
    else
    {
        click (label);
        ASSERT_TRUE (label.isBeingEdited());
    }

    juce::Component& field = focusCase.field == Field::saveDialogsName ? static_cast<juce::Component&> (dialog.presetNameEditor)
                                                                       : *label.getCurrentTextEditor();
    ASSERT_TRUE (field.hasKeyboardFocus (false));

    window->getPeer().handleFocusGain();
    window->settle();
    EXPECT_TRUE (field.hasKeyboardFocus (false));

    switch (focusCase.field)
    {
        case Field::kneeEndedWithReturn:
            window->type ("6.5");
            window->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
            break;

        case Field::kneeEndedWithEscape:
            window->type ("6.5");
            window->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
            break;

        case Field::saveDialogsName:
            window->type ("Drums");
            EXPECT_EQ (dialog.presetNameEditor.getText(), juce::String ("Drums"));
            click (dialog.okButton);
            break;
    }

    window->settle();

    if (focusCase.field == Field::saveDialogsName)
    {
        EXPECT_FALSE (dialog.isVisible());
        EXPECT_TRUE (processor.presetManager->getUserPresets().contains ("Drums"));
        processor.presetManager->deletePreset ("Drums"); // the test home outlives the test
    }
    else
    {
        EXPECT_FALSE (label.isBeingEdited());
        EXPECT_FLOAT_EQ (valueOf (processor, knee), focusCase.field == Field::kneeEndedWithReturn ? 6.5f : kneeBefore);
        EXPECT_EQ (label.getText(), textOf (processor, knee));
    }
}

INSTANTIATE_TEST_SUITE_P (Editor, WindowFocusAroundAClick, ::testing::ValuesIn (focusCases), nameOf);

} // namespace kelvo::test
