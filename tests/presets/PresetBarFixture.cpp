/*
 * Drives the plug-in's preset bar through a real window in tests. openWindow builds the frame and
 * wraps it in a test window. The helpers click the combo box, find its popup list among the
 * desktop's top-level components, and read or click rows by their accessibility titles and checked
 * states. The list is never cached: each helper looks it up again. openWindow must run before any
 * helper that uses window() or bar().
 */
#include "PresetBarFixture.h"

#include "MessageLoop.h"

namespace kelvo::test
{
namespace
{
    /** The framework's list triggers nothing released within 250 ms of opening: a rule of the
        wall clock, counted here from when the list is seen open. */
    constexpr int listReadyMs = 300;

    // Rows without an accessibility handler read as "".
    juce::String titleOf (juce::Component& row)
    {
        auto* handler = row.getAccessibilityHandler();
        return handler != nullptr ? handler->getTitle() : juce::String();
    }

    bool isTicked (juce::Component& row)
    {
        auto* handler = row.getAccessibilityHandler();
        return handler != nullptr && handler->getCurrentState().isChecked();
    }
} // namespace

PresetWindow::PresetWindow (KelvoEffectProcessor& effectProcessor)
    : KelvoEffectBaseGUI (effectProcessor, juce::Image())
{
    setSize (1250, 375);
}

//==============================================================================
void PresetBarTest::TearDown()
{
    // The test window is reset before the frame because it was built on a reference to the frame.
    // The message loop then runs briefly, so work queued by these steps is handled before the
    // store fixture tears down.
    juce::PopupMenu::dismissAllActiveMenus();
    testWindow.reset();
    presetWindow.reset();
    runMessageLoopFor (20);
    PresetStoreTest::TearDown();
}

void PresetBarTest::openWindow()
{
    presetWindow = std::make_unique<PresetWindow> (*processor);
    testWindow = std::make_unique<TestWindow> (*presetWindow);
}

void PresetBarTest::addUserPreset (const juce::String& name, float stereoThreshold)
{
    writePresetFile (name + ".preset", presetFileText (name, { { "stereoThreshold", stereoThreshold } }));
}

void PresetBarTest::click (juce::Component& component)
{
    window().click (window().centreOf (component));
}

void PresetBarTest::openList()
{
    click (bar().comboBox);
    // A failed ASSERT here only returns from this helper; the calling test goes on.
    ASSERT_TRUE (runMessageLoopUntil ([] { return openListWindow() != nullptr; })) << "the list did not open";
    // Waits listReadyMs so that the first click on a row is not ignored.
    window().settle (listReadyMs);
}

juce::Component* PresetBarTest::openListWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // Takes the first visible top-level component named "menu", or null when none is open.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* component = desktop.getComponent (i); component->getName() == "menu" && component->isVisible())
            return component;

    return nullptr;
}

juce::StringArray PresetBarTest::listedRows()
{
    juce::StringArray rows;

    if (auto* list = openListWindow())
        for (auto* row : list->getChildren())
            rows.add (titleOf (*row));

    return rows;
}

juce::String PresetBarTest::tickedRow()
{
    if (auto* list = openListWindow())
        for (auto* row : list->getChildren())
            if (isTicked (*row))
                return titleOf (*row);

    return {};
}

void PresetBarTest::clickRow (const juce::String& text)
{
    auto* list = openListWindow();
    ASSERT_NE (list, nullptr);

    // Only the first row with that title is clicked, at its centre in its own coordinates; a
    // missing title fails the test.
    for (auto* row : list->getChildren())
    {
        if (titleOf (*row) == text)
        {
            window().clickIn (*row, row->getLocalBounds().toFloat().getCentre());
            window().settle (50);
            return;
        }
    }

    FAIL() << "no row " << text;
}

void PresetBarTest::pick (const juce::String& text)
{
    openList();
    clickRow (text);
    ASSERT_EQ (openListWindow(), nullptr) << "the list stayed open";
}

void PresetBarTest::closeListWithoutPick()
{
    // An empty spot of the window, far from the list and the box.
    window().click ({ 100.0f, 300.0f });
    window().settle (50);
    ASSERT_EQ (openListWindow(), nullptr);
}

} // namespace kelvo::test
