/*
 * Tests the preset store through the fixture. The tests cover the order of the user and factory
 * lists, save, load and delete round trips on names that strain file naming and XML, stepping with
 * wrap-around, unreadable files, partial presets, change gestures while loading, and following a
 * state the host restores. Each table-driven suite carries a description, which gtest prints for a
 * failing case. Every test starts with an empty preset folder and a fresh processor.
 */
#include "ParameterIds.h"
#include "PresetStoreFixture.h"
#include "controls/ParameterReading.h"

#include <gtest/gtest.h>

namespace
{
using kelvo::test::factoryValue;
using kelvo::test::PresetStoreTest;
using kelvo::test::presetFileText;
using kelvo::test::snapshotOf;

// Keeps the list order, so the result can be compared with the store's own name lists.
juce::StringArray namesOf (const std::vector<PresetRef>& presets, bool factory)
{
    juce::StringArray names;

    for (const auto& preset : presets)
        if (preset.isFactory == factory)
            names.add (preset.name);

    return names;
}

TEST_F (PresetStoreTest, ListsPresetFilesSortedByCharacterCodeBeforeTheFactoryPresets)
{
    const auto text = presetFileText ("any", { { "stereoWet", 0.5f } });

    // Only ".old", "A", "a" and "b" may be listed. "notes.txt" lacks the extension, and "..preset"
    // and ".preset" leave the names "." and the empty string. Character-code order puts '.' (46)
    // before 'A' (65) before 'a' (97).
    for (const auto* fileName : { "b.preset", "A.preset", "a.preset", ".old.preset", "notes.txt", "..preset", ".preset" })
        writePresetFile (fileName, text);

    // A folder with a preset-like name must not be listed either.
    presetFolder().getChildFile ("x.preset").createDirectory();

    const auto all = store().getAllPresets();
    const juce::StringArray expectedUser { ".old", "A", "a", "b" };

    // The four user presets come first, followed by the 14 factory presets: 18 entries.
    ASSERT_EQ (all.size(), static_cast<size_t> (expectedUser.size() + 14));

    for (int i = 0; i < expectedUser.size(); ++i)
    {
        EXPECT_EQ (all[static_cast<size_t> (i)].name, expectedUser[i]);
        EXPECT_FALSE (all[static_cast<size_t> (i)].isFactory);
    }

    // The factory part of the full list keeps the order getFactoryPresets gives.
    EXPECT_EQ (namesOf (all, true), store().getFactoryPresets());
    EXPECT_EQ (store().getUserPresets(), expectedUser);
}

//==============================================================================
struct RoundTripCase
{
    const char* description;
    juce::String name;
};

// gtest prints a parameter through this operator, so a failing case shows its description and not
// raw bytes.
std::ostream& operator<< (std::ostream& os, const RoundTripCase& c)
{
    return os << c.description;
}

class PresetRoundTrip : public PresetStoreTest,
                        public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P (PresetRoundTrip, SaveLoadAndDeleteWorkOnOneFileInThePresetFolder)
{
    const auto& name = GetParam().name;
    // Not getChildFile, which would read "~home.preset" as a path in a home folder.
    const juce::File file (presetFolder().getFullPathName() + "/" + name + ".preset");
    // The snapshot is taken two levels above the preset folder, so a temporary file or folder left
    // beside it would also count.
    const auto before = snapshotOf (presetFolder().getParentDirectory().getParentDirectory());

    // Changed just before the save, so the parameter tree's timer has not copied it into the tree.
    setValue ("stereoThreshold", -17.5f);
    ASSERT_TRUE (store().savePreset (name));

    EXPECT_EQ (store().getCurrentPresetName(), name);
    EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), -17.5f);
    EXPECT_TRUE (store().getUserPresets().contains (name));

    auto after = snapshotOf (presetFolder().getParentDirectory().getParentDirectory());
    EXPECT_EQ (after.size(), before.size() + 1) << "one new file, no leftovers";
    // erase returns 1 only if that exact path is present, so the file must be the name plus
    // ".preset", inside the preset folder.
    EXPECT_EQ (after.erase (file.getRelativePathFrom (presetFolder().getParentDirectory().getParentDirectory())), 1u);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("KelvoComp"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), name);
    // Each of the 34 parameters is saved as one PARAM child.
    EXPECT_EQ (xml->getNumChildElements(), 34);

    for (auto* param : xml->getChildIterator())
    {
        EXPECT_TRUE (param->hasTagName ("PARAM"));
        EXPECT_TRUE (param->hasAttribute ("id"));
        EXPECT_TRUE (param->hasAttribute ("value"));
    }

    EXPECT_DOUBLE_EQ (xml->getChildByAttribute ("id", "stereoThreshold")->getDoubleAttribute ("value"), -17.5);

    // A factory preset is loaded first, so that the later user load has to move the threshold
    // back.
    store().loadPreset ({ "Jazz", true });
    ASSERT_NE (valueOf ("stereoThreshold"), -17.5f);

    store().loadPreset ({ name, false });
    EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), -17.5f);
    EXPECT_EQ (store().getCurrentPresetName(), name);

    EXPECT_TRUE (store().deletePreset (name));
    EXPECT_FALSE (file.exists());
    // Deleting the current preset clears the current name.
    EXPECT_EQ (store().getCurrentPresetName(), juce::String());
    EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), -17.5f) << "deleting keeps the parameters";
    // After the delete, the whole data folder matches the snapshot taken before the save.
    EXPECT_EQ (snapshotOf (presetFolder().getParentDirectory().getParentDirectory()), before);
}

// The last two names both take 248 bytes in UTF-8 (248 'x', or 124 two-byte letters). With
// ".preset" added, that is 255 bytes, the usual file-name limit on Linux.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetRoundTrip,
    ::testing::Values (RoundTripCase { "a plain name", "Drums" },
                       RoundTripCase { "a name beginning with a tilde", "~home" },
                       RoundTripCase { "a hidden name", ".hidden" },
                       RoundTripCase { "a name with a trailing blank", "EDM " },
                       RoundTripCase { "a name with XML characters", "R&B <\"quoted\">" },
                       RoundTripCase { "a name with letters beyond ASCII",
                                       juce::String (juce::CharPointer_UTF8 ("\xc3\x9c" "bersteuert")) },
                       RoundTripCase { "the longest name in ASCII", juce::String::repeatedString ("x", 248) },
                       RoundTripCase { "the longest name in two-byte letters",
                                       juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xbc"), 124) }));

//==============================================================================
TEST_F (PresetStoreTest, SavingAgainReplacesTheFileWithoutLeftovers)
{
    setValue ("stereoWet", 0.25f);
    ASSERT_TRUE (store().savePreset ("Drums"));
    setValue ("stereoWet", 0.75f);
    // The second save overwrites the same file instead of adding one beside it.
    ASSERT_TRUE (store().savePreset ("Drums"));

    const auto files = presetFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileName(), juce::String ("Drums.preset"));

    // Moving the value away first proves that the load applies the second save's 0.75.
    setValue ("stereoWet", 0.5f);
    store().loadPreset ({ "Drums", false });
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.75f);
}

TEST_F (PresetStoreTest, AUserPresetMayShareAFactoryPresetsName)
{
    setValue ("stereoWet", 0.3f);
    ASSERT_TRUE (store().savePreset ("Bass"));

    const auto all = store().getAllPresets();
    // User presets come first, so the user "Bass" heads the list while the factory "Bass" stays
    // listed.
    EXPECT_EQ (all.front().name, juce::String ("Bass"));
    EXPECT_FALSE (all.front().isFactory);
    EXPECT_TRUE (namesOf (all, true).contains ("Bass"));

    // The flag picks which "Bass" loads: the factory one sets wet to 1.0, the user one to 0.3.
    store().loadPreset ({ "Bass", true });
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 1.0f);
    store().loadPreset ({ "Bass", false });
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.3f);
}

TEST_F (PresetStoreTest, AUserPresetIsNamedAfterItsFileNotItsAttribute)
{
    // The file is B.preset while its presetName attribute says "A". The current name follows the
    // file.
    writePresetFile ("B.preset", presetFileText ("A", { { "stereoWet", 0.4f } }));

    store().loadPreset ({ "B", false });

    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("B"));
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.4f);
}

TEST_F (PresetStoreTest, DeletingANameWithoutAFileChangesNothing)
{
    // A factory preset is current, so the test can show that a failed delete leaves the name
    // alone.
    store().loadPreset ({ "Jazz", true });

    EXPECT_FALSE (store().deletePreset ("Nothing here"));
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Jazz"));
}

//==============================================================================
struct StepCase
{
    const char* description;
    // Written as user preset files before the list is read. current need not be in the list at
    // all.
    std::vector<const char*> userPresets;
    PresetRef current;
    bool next;
    // An index into getAllPresets, which the test reads before stepping.
    int expectedIndex;
};

std::ostream& operator<< (std::ostream& os, const StepCase& c)
{
    return os << c.description;
}

class PresetStepping : public PresetStoreTest,
                       public ::testing::WithParamInterface<StepCase>
{
};

TEST_P (PresetStepping, LoadsTheNeighbourAndReturnsItsIndex)
{
    const auto& c = GetParam();

    // Each user preset carries its own threshold, so the test can tell which one was loaded.
    std::map<juce::String, float> userThresholds;

    for (const auto* name : c.userPresets)
    {
        // Thresholds are handed out in the order the files are written: "A" gets -1, "B" gets -2.
        const auto threshold = -1.0f - static_cast<float> (userThresholds.size());
        writePresetFile (juce::String (name) + ".preset", presetFileText (name, { { "stereoThreshold", threshold } }));
        userThresholds[name] = threshold;
    }

    const auto all = store().getAllPresets();
    const auto index = c.next ? store().loadNextPreset (c.current) : store().loadPreviousPreset (c.current);

    ASSERT_EQ (index, c.expectedIndex);
    const auto& loaded = all[static_cast<size_t> (index)];
    EXPECT_EQ (store().getCurrentPresetName(), loaded.name);

    // factoryValue supplies the factory preset's own threshold for comparison.
    const auto expectedThreshold = loaded.isFactory ? factoryValue (loaded.name, "stereoThreshold")
                                                    : userThresholds.at (loaded.name);
    EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), expectedThreshold);
}

// With "A" and "B" there are 16 entries: users at 0 and 1, factory presets at 2 to 15, "Synth
// Loop" last. With no user presets there are 14 entries (0 to 13). There, {"Jazz", false} matches
// nothing, since the factory Jazz has the flag set, so stepping acts as if from entry 0 and gives
// 1 or 13. In the last case the factory Jazz sits at 1 + 8 = 9, so next gives 10. Matching the
// user Jazz at 0 would have given 1.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetStepping,
    ::testing::Values (
        StepCase { "next from the last entry wraps to the first", { "A", "B" }, { "Synth Loop", true }, true, 0 },
        StepCase { "previous from the first entry wraps to the last", { "A", "B" }, { "A", false }, false, 15 },
        StepCase { "next from the last user preset enters the factory list", { "A", "B" }, { "B", false }, true, 2 },
        StepCase { "previous from the first factory preset returns to the user list", { "A", "B" }, { "Bass", true }, false, 1 },
        StepCase { "next from an absent preset loads entry 1", {}, { "Jazz", false }, true, 1 },
        StepCase { "previous from an absent preset loads the last entry", {}, { "Jazz", false }, false, 13 },
        StepCase { "a factory preset is found by its flag, not only its name", { "Jazz" }, { "Jazz", true }, true, 10 }));

TEST_F (PresetStoreTest, SteppingThroughOneOrNoPresets)
{
    juce::ValueTree onePreset ("Presets");
    // setProperty returns the tree, so the copy of the current state, renamed "Only", becomes the
    // single factory preset.
    onePreset.appendChild (processor->getState().copyState().setProperty ("presetName", "Only", nullptr), nullptr);
    onePreset.getChild (0).getChildWithProperty ("id", "stereoWet").setProperty ("value", 0.3f, nullptr);

    auto& single = addStore (onePreset);
    // With a single entry, stepping from an absent preset lands on index 0 and loads it.
    EXPECT_EQ (single.loadNextPreset ({ "Absent", false }), 0);
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.3f);
    EXPECT_EQ (single.getCurrentPresetName(), juce::String ("Only"));
    EXPECT_EQ (single.loadPreviousPreset ({ "Only", true }), 0);

    // The value is moved first, so the empty store can be shown to load nothing.
    setValue ("stereoWet", 0.6f);
    auto& empty = addStore (juce::ValueTree ("Presets"));
    EXPECT_TRUE (empty.getAllPresets().empty());
    // An empty list gives -1 in both directions and leaves the parameters and the current name
    // untouched.
    EXPECT_EQ (empty.loadNextPreset ({ "Only", true }), -1);
    EXPECT_EQ (empty.loadPreviousPreset ({ "Only", true }), -1);
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.6f);
    EXPECT_EQ (empty.getCurrentPresetName(), juce::String());
}

//==============================================================================
struct UnloadableFileCase
{
    const char* description;
    const char* text;
};

std::ostream& operator<< (std::ostream& os, const UnloadableFileCase& c)
{
    return os << c.description;
}

class UnloadablePresetFile : public PresetStoreTest,
                             public ::testing::WithParamInterface<UnloadableFileCase>
{
};

TEST_P (UnloadablePresetFile, IsListedButLoadingItChangesNothing)
{
    // The save makes "Before" current. Wet is changed afterwards, so any values wrongly applied by
    // the failed load would show.
    ASSERT_TRUE (store().savePreset ("Before"));
    setValue ("stereoWet", 0.33f);
    writePresetFile ("broken.preset", GetParam().text);

    // An unreadable file is still listed under its file name.
    EXPECT_TRUE (store().getUserPresets().contains ("broken"));

    store().loadPreset ({ "broken", false });

    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.33f);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Before"));
    // The state tree keeps its type, so no foreign root was swapped in.
    EXPECT_TRUE (parameters().state.hasType ("KelvoComp"));
}

INSTANTIATE_TEST_SUITE_P (
    Table, UnloadablePresetFile,
    ::testing::Values (
        UnloadableFileCase { "text that is not XML", "this is not a preset" },
        UnloadableFileCase { "an empty file", "" },
        UnloadableFileCase { "XML cut off in the middle",
                             "<KelvoComp presetName=\"x\"><PARAM id=\"stereoWet\" value=\"0.9\"/>" },
        UnloadableFileCase { "well-formed XML of another root",
                             "<Presets><PARAM id=\"stereoWet\" value=\"0.9\"/></Presets>" },
        UnloadableFileCase { "the factory file itself",
                             "<Presets><KelvoComp presetName=\"x\"><PARAM id=\"stereoWet\" value=\"0.9\"/></KelvoComp>"
                             "</Presets>" }));

TEST_F (PresetStoreTest, ParametersWithoutAChildInThePresetReturnToTheirDefaults)
{
    // What the framework's replaceState does: a parameter whose PARAM child is missing gets a
    // new child without a value, which it then reads as its default.
    setValue ("stereoThreshold", -12.0f);
    // The preset holds only stereoWet, so threshold and ratio go back to their defaults of 0 and
    // 1.
    setValue ("stereoRatio", 4.0f);
    writePresetFile ("Partial.preset", presetFileText ("Partial", { { "stereoWet", 0.5f } }));

    store().loadPreset ({ "Partial", false });

    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.5f);
    EXPECT_FLOAT_EQ (valueOf ("stereoThreshold"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf ("stereoRatio"), 1.0f);
    // Even a partial load leaves a child for each of the 34 parameters.
    EXPECT_EQ (parameters().state.getNumChildren(), 34);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Partial"));
}

//==============================================================================
/** A preset loaded from the preset bar, and the state the parameters stand in before it. */
struct GestureCase
{
    const char* name;
    PresetRef preset;
    // Parameter values set before the load, so the test controls which ones the preset moves.
    std::map<juce::String, float> before;
};

// gtest uses PrintTo in place of operator<< to name a failing case.
void PrintTo (const GestureCase& c, std::ostream* os) { *os << c.name; }

class PresetLoadGestures : public PresetStoreTest,
                           public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P (PresetLoadGestures, MoveEachParameterInsideAChangeGestureOfItsOwn)
{
    // Hosts record Touch and Latch automation, and group undo steps, by gesture.
    const auto& c = GetParam();

    for (const auto& [id, value] : c.before)
        setValue (id, value);

    // Written in both cases, though only the user-preset case loads it.
    writePresetFile ("Partial.preset", presetFileText ("Partial", { { "stereoWet", 0.5f }, { "midRatio", 4.0f } }));

    std::map<juce::String, float> valuesBefore;

    for (const auto* id : kelvo::test::parameterIds)
        valuesBefore[id] = valueOf (id);

    kelvo::test::GestureLog log (*processor, juce::StringArray (kelvo::test::parameterIds, 34));
    store().loadPreset (c.preset);
    ASSERT_EQ (store().getCurrentPresetName(), c.preset.name);

    juce::StringArray moved;

    // Exact comparison: a parameter counts as moved only if its value changed at all.
    for (const auto* id : kelvo::test::parameterIds)
        if (valueOf (id) != valuesBefore[id])
            moved.add (id);

    EXPECT_FALSE (moved.isEmpty());
    // The helper checks the logged steps against the list of moved parameters.
    EXPECT_TRUE (kelvo::test::changesLieInsideGestures (log.steps, moved));

    // A parameter the preset leaves where it stood hears of nothing, not even an empty gesture.
    for (const auto* id : kelvo::test::parameterIds)
        EXPECT_TRUE (moved.contains (id) || log.beginsOf (id) == 0) << id;
}

// In the second case, wet already stands at 0.5, as the preset has it, so it must get no gesture.
// Threshold goes from -12 back to 0 and midRatio moves to 4, so both of those move.
INSTANTIATE_TEST_SUITE_P (
    Table, PresetLoadGestures,
    ::testing::Values (GestureCase { "a factory preset over the defaults", { "Bass", true }, {} },
                       GestureCase { "a user preset over moved parameters", { "Partial", false },
                                     { { "stereoThreshold", -12.0f }, { "stereoWet", 0.5f } } }));

//==============================================================================
TEST_F (PresetStoreTest, FollowsTheStateTheHostRestores)
{
    // Saving sets the current name, so the host's saved state carries it.
    ASSERT_TRUE (store().savePreset ("Saved with the project"));
    const auto project = hostState();

    store().loadPreset ({ "Jazz", true });
    ASSERT_EQ (store().getCurrentPresetName(), juce::String ("Jazz"));

    restoreHostState (project);
    // The restore brings back the name stored in the host's state, replacing "Jazz".
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Saved with the project"));

    // Bound to the restored tree, not to the one it replaced.
    parameters().state.setProperty (PresetManager::presetNameProperty, "Renamed", nullptr);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Renamed"));

    store().loadPreset ({ "Rock", true });
    // Loading writes the new name into the state tree now in use.
    EXPECT_EQ (parameters().state.getProperty (PresetManager::presetNameProperty).toString(), juce::String ("Rock"));
}

} // namespace
