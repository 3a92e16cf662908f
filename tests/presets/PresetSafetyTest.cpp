/*
 * Checks that the preset store turns away names and states that would reach outside its folder or
 * cannot be read back, and reports every failure without changing files, values or the current
 * name. Each test builds on PresetStoreTest's store, preset folder, value setters and host state,
 * and compares snapshotOf the whole test home before and after, so any file written, read into the
 * state or deleted shows up. Refused names, restored names that are paths, blocked saves,
 * non-finite or out-of-range values, stray elements and lost values each get a table of cases.
 */
#include "ParameterChange.h"
#include "ParameterIds.h"
#include "PresetStoreFixture.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
using kelvo::test::JuceEnvironment;
using kelvo::test::PresetStoreTest;
using kelvo::test::presetFileText;
using kelvo::test::snapshotOf;

/** A name as raw UTF-8 bytes, NULs included, the way it could arrive from outside. */
juce::String nameFromBytes (const char* bytes, size_t numBytes)
{
    // The string is built from a begin and an end pointer, so all numBytes bytes, embedded NULs
    // and malformed sequences included, are handed to the conversion instead of stopping at
    // strlen.
    return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + numBytes));
}

//==============================================================================
struct RefusedNameCase
{
    const char* description;
    juce::String name;
};

std::ostream& operator<< (std::ostream& os, const RefusedNameCase& c)
{
    return os << c.description;
}

class RefusedPresetName : public PresetStoreTest,
                          public ::testing::WithParamInterface<RefusedNameCase>
{
};

TEST_P (RefusedPresetName, IsNeitherWrittenReadNorDeleted)
{
    const auto& name = GetParam().name;
    // The name must first fail the validity check on its own; the rest of the test then shows that
    // every store operation keeps to that verdict.
    EXPECT_FALSE (PresetManager::isValidPresetName (name));

    // A known current name and user list, so a refused operation that still changed them is
    // caught.
    ASSERT_TRUE (store().savePreset ("Before"));
    // 0.33 differs from the 0.9 the bait holds, so a load that read the bait would show in the
    // value.
    setValue ("stereoWet", 0.33f);

    // A preset where the name would lead if it were taken as a path, ready to be loaded or
    // deleted; none where that is outside the test home or no file can have that name.
    const auto home = JuceEnvironment::getHome();
    const auto bait = presetFolder().getChildFile (name + ".preset");

    // A bait is only placed where its path stays under the home: "../x" leads to the folder's
    // parent, still inside, while "/x" would lead to "/x.preset" and gets none.
    if (bait.isAChildOf (home))
    {
        bait.getParentDirectory().createDirectory();
        bait.replaceWithText (presetFileText (name, { { "stereoWet", 0.9f } }));
    }

    // Taken after the bait is written, so only what the store does afterwards counts as a change.
    const auto before = snapshotOf (home);

    EXPECT_FALSE (store().savePreset (name));
    // Loading is tried both as a user and as a factory preset, since either lookup could take the
    // name as a path.
    store().loadPreset ({ name, false });
    store().loadPreset ({ name, true });
    EXPECT_FALSE (store().deletePreset (name));

    EXPECT_EQ (snapshotOf (home), before);
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.33f);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Before"));
    EXPECT_EQ (store().getUserPresets(), juce::StringArray ("Before"));
}

// The two "one byte too long" cases show the limit counts UTF-8 bytes: 125 two-byte letters are
// 250 bytes yet fewer characters than the 249 ASCII letters, and both are refused.
INSTANTIATE_TEST_SUITE_P (
    Table, RefusedPresetName,
    ::testing::Values (RefusedNameCase { "a step up to the parent folder", "../x" },
                       RefusedNameCase { "a path into a sub-folder", "a/b" },
                       RefusedNameCase { "a Windows path separator", "a\\b" },
                       RefusedNameCase { "an absolute path", "/x" },
                       RefusedNameCase { "a path from the home folder", "~/x" },
                       RefusedNameCase { "an empty name", "" },
                       RefusedNameCase { "blanks only", "  " },
                       RefusedNameCase { "a tab", "\t" },
                       RefusedNameCase { "a line break", "two\nlines" },
                       RefusedNameCase { "a delete character", "del\x7f" },
                       RefusedNameCase { "a C1 control character",
                                         juce::String (juce::CharPointer_UTF8 ("a\xc2\x85" "b")) },
                       RefusedNameCase { "a NUL before a path", nameFromBytes ("\0../../x", 8) },
                       RefusedNameCase { "an encoded surrogate, not UTF-8", nameFromBytes ("a\xed\xa0\x80", 4) },
                       RefusedNameCase { "a single dot", "." },
                       RefusedNameCase { "two dots", ".." },
                       RefusedNameCase { "300 characters", juce::String::repeatedString ("x", 300) },
                       RefusedNameCase { "one byte too long in ASCII", juce::String::repeatedString ("x", 249) },
                       RefusedNameCase { "one byte too long in two-byte letters",
                                         juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xbc"), 125) }));

// The 18 bytes hold "safe", a NUL and a path; the save is expected to succeed under the name
// before the NUL alone.
TEST_F (PresetStoreTest, TextAfterANulNeverReachesTheFileSystem)
{
    // The framework's strings end at the first NUL, so the rest of the bytes is never part of a path.
    const auto name = nameFromBytes ("safe\0/../../escape", 18);
    const auto home = JuceEnvironment::getHome();
    auto expected = snapshotOf (home);

    // Unlike the refused names, this one is valid once cut at the NUL, so the save succeeds.
    ASSERT_TRUE (store().savePreset (name));

    auto after = snapshotOf (home);
    const auto saved = presetFolder().getChildFile ("safe.preset");
    ASSERT_TRUE (saved.existsAsFile());
    // The one change allowed is the new "safe.preset"; the snapshot maps each path relative to the
    // home to its contents.
    expected[saved.getRelativePathFrom (home)] = saved.loadFileAsString();
    EXPECT_EQ (after, expected);
}

//==============================================================================
TEST_F (PresetStoreTest, DeletingACurrentFactoryPresetKeepsTheUserFileOfThatName)
{
    // A user preset named like a factory preset, so the two can only be told apart by which one
    // was loaded.
    ASSERT_TRUE (store().savePreset ("Bass"));
    const auto userFile = presetFolder().getChildFile ("Bass.preset");

    store().loadPreset ({ "Bass", true });
    // The current preset is the factory one, so deleting by its name must not remove the user file
    // of the same name.
    EXPECT_FALSE (store().deletePreset (store().getCurrentPresetName()));
    EXPECT_TRUE (userFile.existsAsFile());
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Bass"));

    store().loadPreset ({ "Bass", false });
    // With the user preset loaded the same call deletes the file and clears the current name.
    EXPECT_TRUE (store().deletePreset (store().getCurrentPresetName()));
    EXPECT_FALSE (userFile.exists());
    EXPECT_EQ (store().getCurrentPresetName(), juce::String());
}

struct RestoredCurrentCase
{
    const char* description;
    const char* name;
    bool deleted;
};

std::ostream& operator<< (std::ostream& os, const RestoredCurrentCase& c)
{
    return os << c.description;
}

class DeleteAfterHostRestore : public PresetStoreTest,
                               public ::testing::WithParamInterface<RestoredCurrentCase>
{
};

// After a host restore the store has only the name, not whether it came from the factory or the
// user folder, so it may delete only when no factory preset carries that name.
TEST_P (DeleteAfterHostRestore, RemovesOnlyWhatCanOnlyBeAUserPreset)
{
    const auto& c = GetParam();
    ASSERT_TRUE (store().savePreset (c.name));
    const auto project = hostState();
    const auto userFile = presetFolder().getChildFile (juce::String (c.name) + ".preset");

    // Moving to another preset first makes the restore change the current name back.
    store().loadPreset ({ "Rock", true });
    restoreHostState (project);
    ASSERT_EQ (store().getCurrentPresetName(), juce::String (c.name));

    // "Mine" is deleted; "Jazz" is refused and its user file kept, since the restored name may
    // have meant the factory preset.
    EXPECT_EQ (store().deletePreset (c.name), c.deleted);
    EXPECT_EQ (userFile.existsAsFile(), ! c.deleted);
}

INSTANTIATE_TEST_SUITE_P (
    Table, DeleteAfterHostRestore,
    ::testing::Values (RestoredCurrentCase { "a name no factory preset carries is a user preset", "Mine", true },
                       RestoredCurrentCase { "a factory name may have been the factory preset", "Jazz", false }));

//==============================================================================
struct HostNameCase
{
    const char* description;
    juce::String presetName;
};

std::ostream& operator<< (std::ostream& os, const HostNameCase& c)
{
    return os << c.description;
}

class HostStatePresetName : public PresetStoreTest,
                            public ::testing::WithParamInterface<HostNameCase>
{
};

TEST_P (HostStatePresetName, ThatIsAPathDoesNoHarm)
{
    const auto& presetName = GetParam().presetName;

    // The path is written straight into the state, past the name check that savePreset applies, as
    // a project file could carry it.
    parameters().state.setProperty (PresetManager::presetNameProperty, presetName, nullptr);
    const auto project = hostState();
    store().loadPreset ({ "Jazz", true });

    // Where the name would lead if it were taken as a path.
    const auto home = JuceEnvironment::getHome();
    const auto bait = presetFolder().getChildFile (presetName + ".preset");
    // The bait must sit under the home, where the snapshot sees it, but outside the preset folder,
    // so reaching it means the name was taken as a path.
    ASSERT_TRUE (bait.isAChildOf (home));
    ASSERT_FALSE (bait.isAChildOf (presetFolder()));
    bait.getParentDirectory().createDirectory();
    ASSERT_TRUE (bait.replaceWithText (presetFileText ("bait", { { "stereoWet", 0.9f } })));

    // The restore makes the path the current name; each call below then receives it from the store
    // itself.
    restoreHostState (project);
    const auto current = store().getCurrentPresetName();
    ASSERT_EQ (current, presetName);
    setValue ("stereoWet", 0.33f);

    const auto before = snapshotOf (home);

    EXPECT_FALSE (store().savePreset (current));
    store().loadPreset ({ current, false });
    EXPECT_FALSE (store().deletePreset (current));

    EXPECT_EQ (snapshotOf (home), before);
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.33f);
    // The name is kept as restored, not cleared, even though nothing may be done with it.
    EXPECT_EQ (store().getCurrentPresetName(), presetName);
}

INSTANTIATE_TEST_SUITE_P (Table, HostStatePresetName,
                          ::testing::Values (HostNameCase { "two steps up", "../../x" },
                                             HostNameCase { "a path from the home folder", "~/x" },
                                             HostNameCase { "a hidden file two steps up", "../../.x" }));

//==============================================================================
enum class Obstacle
{
    targetIsAFolder,
    presetFolderIsAFile,
    fileSizeLimit,
    readOnlyFolder
};

struct SaveFailureCase
{
    const char* description;
    Obstacle obstacle;
};

std::ostream& operator<< (std::ostream& os, const SaveFailureCase& c)
{
    return os << c.description;
}

/** Puts an obstacle in the way of the next save, and removes it again. */
class ScopedObstacle
{
public:
    // Each obstacle is put in place here and, where it changes process or permission state, taken
    // away again by the destructor.
    ScopedObstacle (Obstacle o, const juce::File& folder) : obstacle (o), presetFolder (folder)
    {
        switch (obstacle)
        {
            case Obstacle::targetIsAFolder:
                // The test's earlier "Keep.preset" is deleted first so a directory can take its
                // path.
                presetFolder.getChildFile ("Keep.preset").deleteFile();
                presetFolder.getChildFile ("Keep.preset").createDirectory();
                break;

            case Obstacle::presetFolderIsAFile:
                // The whole folder is replaced by a plain file, so no file can be created inside
                // it.
                presetFolder.deleteRecursively();
                presetFolder.replaceWithText ("not a folder");
                break;

            case Obstacle::fileSizeLimit:
                // What a full disk does to a write: it stops part-way. A soft limit stops root too.
                previousHandler = std::signal (SIGXFSZ, SIG_IGN);
                getrlimit (RLIMIT_FSIZE, &previousLimit);
                {
                    auto limit = previousLimit;
                    // Only the soft limit drops to 512 bytes, the hard limit being kept, so a
                    // write stops after 512 bytes and the old limit can be set back.
                    limit.rlim_cur = 512;
                    setrlimit (RLIMIT_FSIZE, &limit);
                }
                break;

            case Obstacle::readOnlyFolder:
                presetFolder.setReadOnly (true);
                break;
        }
    }

    // The folder and file changes are left in place; the process limit, the signal handler and the
    // read-only flag are restored so later tests are not affected.
    ~ScopedObstacle()
    {
        switch (obstacle)
        {
            case Obstacle::fileSizeLimit:
                setrlimit (RLIMIT_FSIZE, &previousLimit);
                std::signal (SIGXFSZ, previousHandler);
                break;

            case Obstacle::readOnlyFolder:
                presetFolder.setReadOnly (false);
                break;

            case Obstacle::targetIsAFolder:
            case Obstacle::presetFolderIsAFile:
                break;
        }
    }

private:
    Obstacle obstacle;
    juce::File presetFolder;
    // Filled by getrlimit in the constructor and only read back for the file size case.
    rlimit previousLimit {};
    void (*previousHandler) (int) = SIG_DFL;
};

class FailedSave : public PresetStoreTest,
                   public ::testing::WithParamInterface<SaveFailureCase>
{
};

TEST_P (FailedSave, ReportsItAndKeepsStateNameAndOldFile)
{
    const auto& c = GetParam();

    // Folder permissions do not stop root, so under root this case would not fail the save.
    if (c.obstacle == Obstacle::readOnlyFolder && geteuid() == 0)
        GTEST_SKIP() << "running as root, whom folder permissions do not stop; "
                        "the file size limit case makes the write fail instead";

    setValue ("stereoWet", 0.25f);
    // A first save at 0.25 gives the old file that a failed save must leave intact.
    ASSERT_TRUE (store().savePreset ("Keep"));
    // A different value, so a new save that got through would change the file's contents.
    setValue ("stereoWet", 0.75f);

    const auto home = JuceEnvironment::getHome();
    bool saved = true;
    kelvo::test::FolderSnapshot before;

    {
        const ScopedObstacle obstacle (c.obstacle, presetFolder());
        // The snapshot is taken after the obstacle is placed, so the obstacle itself does not
        // count as a change.
        before = snapshotOf (home);
        saved = store().savePreset ("Keep");
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (snapshotOf (home), before) << "the old file intact, no temporary file left";
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.75f);
    // The current name stays "Keep" from the first save.
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Keep"));
}

INSTANTIATE_TEST_SUITE_P (
    Table, FailedSave,
    ::testing::Values (SaveFailureCase { "a folder stands where the file would go", Obstacle::targetIsAFolder },
                       SaveFailureCase { "a file stands where the preset folder should be", Obstacle::presetFolderIsAFile },
                       SaveFailureCase { "the write stops part-way, as on a full disk", Obstacle::fileSizeLimit },
                       SaveFailureCase { "the preset folder is read-only", Obstacle::readOnlyFolder }));

//==============================================================================
/** A preset file's text with one parameter's value replaced by any text. */
juce::String withValueText (const juce::String& presetText, const juce::String& id, const juce::String& value)
{
    // A text that does not parse gives an empty result, which the check for "stereoWet" in
    // expectRefusedAndNothingChanged then turns into a failure.
    auto xml = juce::parseXML (presetText);

    if (xml == nullptr)
        return {};

    // Every PARAM element with the id gets the new value, not only the first.
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            param->setAttribute ("value", value);

    return xml->toString();
}

/** Broken copies of a preset that differs from the current state in every value the factory
    moves, each of which must be refused and change nothing. */
class BrokenPresetTest : public PresetStoreTest
{
protected:
    void SetUp() override
    {
        PresetStoreTest::SetUp();
        // A copy of "Metal" is saved and "Classic Orchestra" loaded, so the broken file would
        // change every value the two factory presets set apart.
        store().loadPreset ({ "Metal", true });
        ASSERT_TRUE (store().savePreset ("Metal copy"));
        presetText = presetFolder().getChildFile ("Metal copy.preset").loadFileAsString();
        store().loadPreset ({ "Classic Orchestra", true });
    }

    void expectRefusedAndNothingChanged (const juce::String& brokenText)
    {
        // Guards against an empty text from a helper whose parse failed, which would pass as
        // refused without testing anything.
        ASSERT_TRUE (brokenText.contains ("stereoWet")) << "the broken preset was not made";
        const auto before = hostState();
        writePresetFile ("Broken.preset", brokenText);

        store().loadPreset ({ "Broken", false });

        EXPECT_EQ (hostState(), before);
        // The name stays that of the factory preset loaded in SetUp.
        EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Classic Orchestra"));
    }

    juce::String presetText;
};

class NonFinitePresetValue : public BrokenPresetTest,
                             public ::testing::WithParamInterface<const char*>
{
};

TEST_P (NonFinitePresetValue, RefusesThePresetAndChangesNothing)
{
    const juce::String id (GetParam());

    // Five spellings of non-finite numbers, since each may be parsed differently.
    for (const auto* value : { "nan", "inf", "-inf", "NaN", "-Infinity" })
    {
        SCOPED_TRACE (value);
        expectRefusedAndNothingChanged (withValueText (presetText, id, value));
    }
}

// One instance per parameter id, each named after its id.
INSTANTIATE_TEST_SUITE_P (
    Table, NonFinitePresetValue, ::testing::ValuesIn (kelvo::test::parameterIds),
    [] (const ::testing::TestParamInfo<const char*>& id) { return std::string (id.param); });

TEST_F (PresetStoreTest, AValueOutsideItsRangeIsClampedAndSavedClamped)
{
    // Both stand where the clamp will put them, as after any earlier use: the framework then sees
    // no change and leaves the loaded tree as it came.
    setValue ("sideWet", 1.0f);
    setValue ("stereoRatio", 1.0f);

    ASSERT_TRUE (store().savePreset ("Base"));
    const auto base = presetFolder().getChildFile ("Base.preset").loadFileAsString();
    // 1000 for sideWet and -3 for stereoRatio are both clamped to 1.0, the upper end of the first
    // range and the lower end of the second.
    writePresetFile ("Loud.preset", withValueText (withValueText (base, "sideWet", "1000"), "stereoRatio", "-3"));

    store().loadPreset ({ "Loud", false });
    EXPECT_FLOAT_EQ (valueOf ("sideWet"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf ("stereoRatio"), 1.0f);

    ASSERT_TRUE (store().savePreset ("Loud again"));
    const auto saved = juce::parseXML (presetFolder().getChildFile ("Loud again.preset"));
    ASSERT_NE (saved, nullptr);

    juce::StringArray checked;

    // The saved file is checked element by element, so an out-of-range copy kept alongside a
    // clamped one would also fail.
    for (auto* param : saved->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");

        if (id == "sideWet" || id == "stereoRatio")
        {
            EXPECT_FLOAT_EQ (static_cast<float> (param->getDoubleAttribute ("value")), 1.0f) << id;
            checked.add (id);
        }
    }

    // Sorted so the order of elements in the file does not matter; each id must appear exactly
    // once, with "sideWet" sorting before "stereoRatio".
    checked.sort (false);
    EXPECT_EQ (checked, juce::StringArray ("sideWet", "stereoRatio")) << "the saved preset lacks a clamped value";
}

//==============================================================================
/** A preset element that carries a parameter's id without being a "PARAM" element. Loaded, it
    becomes a child that the framework binds to the parameter all the same: it sets the parameter
    from every child that carries the id, in order, so the last one gives the value used. */
struct StrayPresetElementCase
{
    const char* description;
    const char* tag;
    // Also chooses whether the stray element is the only element carrying the id.
    bool afterAParamElement; // else the file has no "PARAM" element for the id at all
    const char* value;
    // For "-5" this is 0 and for "1000" it is 1, the ends of stereoWet's range.
    float used; // when taken: the value the parameter then uses
};

std::ostream& operator<< (std::ostream& os, const StrayPresetElementCase& c)
{
    return os << c.description;
}

/** A preset file's text with a stray element for "stereoWet" holding the case's value. */
juce::String withStrayElement (const juce::String& presetText, const StrayPresetElementCase& c)
{
    auto xml = juce::parseXML (presetText);

    if (xml == nullptr)
        return {};

    if (! c.afterAParamElement)
        xml->removeChildElement (xml->getChildByAttribute ("id", "stereoWet"), true);

    // The stray element is appended last, so it is the last child carrying the id and its value is
    // the one used.
    auto* stray = xml->createNewChildElement (c.tag);
    stray->setAttribute ("id", "stereoWet");
    stray->setAttribute ("value", c.value);
    return xml->toString();
}

class StrayPresetElementNotANumber : public BrokenPresetTest,
                                     public ::testing::WithParamInterface<StrayPresetElementCase>
{
};

TEST_P (StrayPresetElementNotANumber, IsRefusedLikeAParamElement)
{
    expectRefusedAndNothingChanged (withStrayElement (presetText, GetParam()));
}

INSTANTIATE_TEST_SUITE_P (
    Table, StrayPresetElementNotANumber,
    ::testing::Values (StrayPresetElementCase { "nan in an X element, no PARAM element", "X", false, "nan", 0.0f },
                       StrayPresetElementCase { "inf in a lower-case param element", "param", false, "inf", 0.0f },
                       StrayPresetElementCase { "-inf in an X element", "X", false, "-inf", 0.0f },
                       StrayPresetElementCase { "NaN in an X element after a PARAM element", "X", true, "NaN", 0.0f }));

class StrayPresetElementOutOfRange : public PresetStoreTest,
                                     public ::testing::WithParamInterface<StrayPresetElementCase>
{
};

TEST_P (StrayPresetElementOutOfRange, IsClampedLikeAParamElement)
{
    const auto& c = GetParam();

    // The parameter already stands where the clamp puts it, as after any earlier use: the
    // framework then sees no change and leaves the loaded tree as it came.
    setValue ("stereoWet", c.used);
    ASSERT_TRUE (store().savePreset ("Base"));
    const auto base = presetFolder().getChildFile ("Base.preset").loadFileAsString();
    const auto stray = withStrayElement (base, c);
    ASSERT_TRUE (stray.contains ("stereoWet"));
    writePresetFile ("Stray.preset", stray);

    store().loadPreset ({ "Stray", false });
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Stray"));
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), c.used);

    ASSERT_TRUE (store().savePreset ("Stray again"));
    // The next save is read back as a state and must hold the value in use, not the stray one, for
    // each parameter.
    const auto saved = juce::ValueTree::fromXml (presetFolder().getChildFile ("Stray again.preset").loadFileAsString());
    kelvo::test::expectStateHoldsEveryValueInUse (saved, *processor);
}

// stereoWet's default is 1: without a PARAM element, an element left unread would leave the
// parameter there; one left unclamped would be saved out of range.
INSTANTIATE_TEST_SUITE_P (
    Table, StrayPresetElementOutOfRange,
    ::testing::Values (StrayPresetElementCase { "1000 in an X element, no PARAM element", "X", false, "1000", 1.0f },
                       StrayPresetElementCase { "-5 in an X element, no PARAM element", "X", false, "-5", 0.0f },
                       StrayPresetElementCase { "-5 in a PARAMETER element after a PARAM element", "PARAMETER", true, "-5",
                                                0.0f }));

//==============================================================================
/** A preset file in which one parameter's element has lost its value (one flipped bit in the
    attribute's name), or that has no element for it at all. */
class ValuelessPresetElement : public PresetStoreTest,
                               public ::testing::WithParamInterface<bool>
{
};

TEST_P (ValuelessPresetElement, TheNextSavesHoldTheValueInUseForEveryParameter)
{
    // True removes sideAttack's element, false keeps it but renames its value attribute.
    const auto elementRemoved = GetParam();

    // The parameter stands at its default, where the framework puts it for the missing value:
    // the framework then sees no change and writes nothing back.
    ASSERT_TRUE (store().savePreset ("Base"));
    auto xml = juce::parseXML (presetFolder().getChildFile ("Base.preset"));
    ASSERT_NE (xml, nullptr);

    auto* attack = xml->getChildByAttribute ("id", "sideAttack");
    ASSERT_NE (attack, nullptr);

    if (elementRemoved)
    {
        xml->removeChildElement (attack, true);
    }
    else
    {
        // "valud" keeps the value under a name no reader looks for, so the element stays but has
        // no value.
        attack->setAttribute ("valud", attack->getStringAttribute ("value"));
        attack->removeAttribute ("value");
    }

    writePresetFile ("Valueless.preset", xml->toString());
    store().loadPreset ({ "Valueless", false });
    ASSERT_EQ (store().getCurrentPresetName(), juce::String ("Valueless"));

    const auto state = hostState();
    // The host state is checked before any further save, then the next preset file below, since
    // either could carry the lost value onward.
    kelvo::test::expectStateHoldsEveryValueInUse (juce::ValueTree::readFromData (state.getData(), state.getSize()),
                                                  *processor);

    ASSERT_TRUE (store().savePreset ("Valueless again"));
    const auto saved = juce::ValueTree::fromXml (presetFolder().getChildFile ("Valueless again.preset").loadFileAsString());
    kelvo::test::expectStateHoldsEveryValueInUse (saved, *processor);
}

// Cases are named after what happened to the element rather than true or false.
INSTANTIATE_TEST_SUITE_P (Table, ValuelessPresetElement, ::testing::Bool(),
                          [] (const ::testing::TestParamInfo<bool>& removed)
                          { return std::string (removed.param ? "ElementMissing" : "ValueLost"); });

} // namespace
