// The preset bar driven through a real window: the list is a separate popup window whose rows
// are clicked through its own peer.

#include "PresetBarFixture.h"

#include <gtest/gtest.h>

namespace kelvo::test
{
namespace
{
    // Factory preset texts exactly as the list shows them, spaces included, in list order.
    const juce::StringArray factoryNames { "Bass",           "Classic Orchestra", "Drum Bus",     "EDM ",
                                           "Easy Listening", "Electric Guitar",   "Female Vocal", "Hard Rock",
                                           "Jazz",           "Male Vocal",        "Metal",        "R&B",
                                           "Rock",           "Synth Loop" };

    // Distinct thresholds, so the loaded value shows which of A and B loaded.
    constexpr float thresholdOfA = -32.0f;
    constexpr float thresholdOfB = -31.0f;

    /** Users A and B, listed before the factory presets. */
    class PresetBarWithTwoUserPresets : public PresetBarTest
    {
    protected:
        void SetUp() override
        {
            // B is written before A, yet the list shows A first.
            PresetBarTest::SetUp();
            addUserPreset ("B", thresholdOfB);
            addUserPreset ("A", thresholdOfA);
        }

        /** The stereo threshold the named preset of this setup gives. */
        static float thresholdOf (const juce::String& name)
        {
            if (name == "A")
                return thresholdOfA;

            if (name == "B")
                return thresholdOfB;

            return factoryValue (name, "stereoThreshold");
        }

        void expectLoaded (const juce::String& name)
        {
            // Both the name and the parameter are checked, so a name change without a load fails.
            EXPECT_EQ (store().getCurrentPresetName(), name);
            EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), thresholdOf (name)) << name;
        }
    };
} // namespace

TEST_F (PresetBarTest, LaysOutItsControlsInOneRowWithGapsBetween)
{
    openWindow();
    // The bar sits at (360, 8) in the 1250 px window. Inside it the five controls leave 4 px gaps,
    // 0–26, 30–56, 60–248, 252–310 and 314–372, ending 3 px short of the bar's right edge.
    ASSERT_EQ (bar().getBounds(), juce::Rectangle<int> (360, 8, 375, 27));

    EXPECT_EQ (bar().previousButton.getBounds(), juce::Rectangle<int> (0, 0, 26, 27));
    EXPECT_EQ (bar().nextButton.getBounds(), juce::Rectangle<int> (30, 0, 26, 27));
    EXPECT_EQ (bar().comboBox.getBounds(), juce::Rectangle<int> (60, 0, 188, 27));
    EXPECT_EQ (bar().saveButton.getBounds(), juce::Rectangle<int> (252, 0, 58, 27));
    EXPECT_EQ (bar().deleteButton.getBounds(), juce::Rectangle<int> (314, 0, 58, 27));
}

TEST_F (PresetBarWithTwoUserPresets, ListsUserPresetsThenFactoryPresetsUnderHeadings)
{
    openWindow();
    openList();

    // Each heading is followed by an empty separator row. Neither counts as a combo box item, so
    // the 16 items, ids 1 to 16, are A, B and the 14 factory presets.
    juce::StringArray expectedRows { "User", "", "A", "B", "Factory", "" };
    expectedRows.addArray (factoryNames);
    EXPECT_EQ (listedRows(), expectedRows);

    auto& box = bar().comboBox;
    ASSERT_EQ (box.getNumItems(), 16);

    for (int index = 0; index < 16; ++index)
    {
        EXPECT_EQ (box.getItemId (index), index + 1);
        EXPECT_EQ (box.getItemText (index), index < 2 ? juce::String (index == 0 ? "A" : "B") : factoryNames[index - 2]);
    }
}

TEST_F (PresetBarWithTwoUserPresets, PickingAnItemLoadsThatEntryOfTheStoresList)
{
    openWindow();

    pick ("Bass");
    expectLoaded ("Bass");
    // User presets take indexes 0 and 1, so Bass, the first factory preset, is index 2.
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), 2);

    pick ("B");
    expectLoaded ("B");
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), 1);
}

TEST_F (PresetBarWithTwoUserPresets, TheListReadsTheFolderEachTimeItOpens)
{
    openWindow();
    // Folder changes made after the window is built must show at the next opening: with A gone, B
    // now follows the heading and separator at index 2.
    addUserPreset ("C", -30.0f);
    presetFolder().getChildFile ("A.preset").deleteFile();

    openList();

    EXPECT_EQ (listedRows()[2], "B");
    EXPECT_EQ (listedRows()[3], "C");
    EXPECT_EQ (listedRows()[4], "Factory");
}

TEST_F (PresetBarWithTwoUserPresets, PickingTheSelectedItemAgainLoadsNothing)
{
    openWindow();
    pick ("B");
    // The edit after the load is what a reload would overwrite.
    setValue ("stereoThreshold", -10.0f);

    openList();
    EXPECT_EQ (tickedRow(), "B");
    clickRow ("B");

    EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), -10.0f) << "the edit since the load stays";
    EXPECT_EQ (selectedText(), "B");
}

//==============================================================================
struct StepCase
{
    const char* description;
    const char* picked; // null: nothing picked since the bar was built
    bool reopenList;    // the list opened and closed again without a pick after the pick
    // True presses the next button, false the previous one.
    bool next;
    const char* expectedName;
    // Index in the box, user presets first: A 0, B 1, Bass 2, up to Synth Loop 15.
    int expectedIndex;
};

std::ostream& operator<< (std::ostream& os, const StepCase& c)
{
    return os << c.description;
}

class PresetBarSteps : public PresetBarWithTwoUserPresets,
                       public ::testing::WithParamInterface<StepCase>
{
};

TEST_P (PresetBarSteps, LoadAndSelectThePresetBesideTheSelectedOne)
{
    const auto& step = GetParam();
    openWindow();

    if (step.picked != nullptr)
        pick (step.picked);

    if (step.reopenList)
    {
        openList();
        closeListWithoutPick();
    }

    click (step.next ? bar().nextButton : bar().previousButton);

    expectLoaded (step.expectedName);
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), step.expectedIndex);
    EXPECT_EQ (selectedText(), step.expectedName);
}

// With nothing selected, next starts from A at 0 and gives B at 1, while previous starts from
// Synth Loop at 15 and gives Rock at 14. Jazz is index 10, so next gives Male Vocal at 11.
INSTANTIATE_TEST_SUITE_P (
    PresetBar, PresetBarSteps,
    ::testing::Values (StepCase { "previous from the first entry wraps to the last", "A", false, false, "Synth Loop", 15 },
                       StepCase { "next from the last entry wraps to the first", "Synth Loop", false, true, "A", 0 },
                       StepCase { "next steps from a user preset", "A", false, true, "B", 1 },
                       StepCase { "previous steps from a factory preset to a user preset", "Bass", false, false, "B", 1 },
                       StepCase { "next with nothing selected steps from the first entry", nullptr, false, true, "B", 1 },
                       StepCase { "previous with nothing selected steps from the last entry", nullptr, false, false, "Rock", 14 },
                       StepCase { "next from a factory preset after the list reopened", "Jazz", true, true, "Male Vocal", 11 },
                       StepCase { "previous from a user preset after the list reopened", "B", true, false, "A", 0 }));

//==============================================================================
TEST_F (PresetBarWithTwoUserPresets, ALoadedFactoryPresetStaysSelectedWhenTheListIsRebuilt)
{
    openWindow();
    pick ("Jazz");

    openList();
    EXPECT_EQ (tickedRow(), "Jazz");
    closeListWithoutPick();

    EXPECT_EQ (selectedText(), "Jazz");
    // Jazz is 2 user presets plus factory position 8, giving index 10.
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), 10);
}

struct OpeningCase
{
    const char* description;
    bool userBass;       // a user preset named like the factory preset "Bass"
    PresetRef loaded;    // loaded before the bar is built; an empty name loads nothing
    int expectedIndex;   // -1: nothing selected
    const char* nextLoads;
};

std::ostream& operator<< (std::ostream& os, const OpeningCase& c)
{
    return os << c.description;
}

class PresetBarOpening : public PresetBarTest,
                         public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P (PresetBarOpening, SelectsTheFirstItemCarryingTheCurrentName)
{
    const auto& opening = GetParam();

    // Without A and B, a user Bass takes index 0 and the factory Bass index 1.
    if (opening.userBass)
        addUserPreset ("Bass", -29.0f);

    store().loadPreset (opening.loaded);
    openWindow();

    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), opening.expectedIndex);
    // The box text is the loaded name, or empty when nothing was loaded.
    EXPECT_EQ (selectedText(), opening.loaded.name);

    // A rebuild of the list selects by the same rule.
    bar().loadPresetList();
    EXPECT_EQ (bar().comboBox.getSelectedItemIndex(), opening.expectedIndex);

    // Next steps from the selected index: Metal 10 to R&B 11, user Bass 0 to factory Bass 1, and
    // with nothing selected from Bass 0 to Classic Orchestra 1.
    click (bar().nextButton);
    EXPECT_EQ (store().getCurrentPresetName(), opening.nextLoads);
}

INSTANTIATE_TEST_SUITE_P (
    PresetBar, PresetBarOpening,
    ::testing::Values (OpeningCase { "a current factory preset", false, { "Metal", true }, 10, "R&B" },
                       OpeningCase { "a name that is a user and a factory preset", true, { "Bass", true }, 0, "Bass" },
                       OpeningCase { "no current preset", false, { "", false }, -1, "Classic Orchestra" }));

//==============================================================================
// Another instance removes user presets while this bar still lists them: the entry the bar's
// index points to is then beyond the store's list.
class PresetBarAfterUserPresetsWentAway : public PresetBarWithTwoUserPresets
{
protected:
    void removeUserPresets()
    {
        presetFolder().getChildFile ("A.preset").deleteFile();
        presetFolder().getChildFile ("B.preset").deleteFile();
    }

    void expectNothingLoaded (const juce::String& currentName)
    {
        EXPECT_EQ (store().getCurrentPresetName(), currentName);
        // -10 is the edit made before the removal.
        EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), -10.0f);
    }
};

TEST_F (PresetBarAfterUserPresetsWentAway, NextAndPreviousLoadNothing)
{
    openWindow();
    // Synth Loop is index 15 in the bar, while the folder then holds no user presets, leaving the
    // store only the 14 factory presets.
    pick ("Synth Loop");
    setValue ("stereoThreshold", -10.0f);
    removeUserPresets();

    click (bar().nextButton);
    expectNothingLoaded ("Synth Loop");

    click (bar().previousButton);
    expectNothingLoaded ("Synth Loop");
}

TEST_F (PresetBarAfterUserPresetsWentAway, APickBeyondTheListLoadsNothing)
{
    openWindow();
    setValue ("stereoThreshold", -10.0f);

    // The list is opened before the files go, so it still shows A and B, and Synth Loop's row
    // keeps index 15.
    openList();
    removeUserPresets();
    clickRow ("Synth Loop");

    // Nothing was loaded before, so the current name stays empty.
    expectNothingLoaded ("");
}

} // namespace kelvo::test
