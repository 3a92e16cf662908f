// Preset files from anywhere (people share presets as downloads): whatever a file holds, loading
// it neither crashes nor hangs the host; a file past the limits of a state, or with a DTD or an
// entity, is refused before it is parsed and changes nothing. And a save that reports success
// leaves a preset that loads back as the values saved.

#include "HostileStates.h"
#include "PresetStoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace
{
using kelvo::test::PresetStoreTest;

using namespace kelvo::test::hostile;

/** The plug-in's state with its wet at 50 % and the preset name "Hostile", as a preset file with
    `rootAttributes` added to its root element, `inRoot` before the root's end and `prologue`
    between the declaration and the root. */
const juce::ValueTree& hostileBase()
{
    static const auto state = []
    {
        PluginProcessor source;
        auto* wet = source.getState().getParameter ("stereoWet");
        wet->setValueNotifyingHost (wet->convertTo0to1 (0.5f));
        auto tree = source.getState().copyState();
        tree.setProperty ("presetName", "Hostile", nullptr);
        return tree;
    }();

    return state;
}

juce::String presetText (const juce::String& prologue = {}, const juce::String& rootAttributes = {},
                         const juce::String& inRoot = {})
{
    return kelvo::test::hostile::presetText (hostileBase(), prologue, rootAttributes, inRoot);
}

/** Stands in a text for bytes that are not UTF-8, which a juce::String cannot hold: an overlong
    ".", which the framework's reading of a file keeps as it is. */
const juce::String notUtf8Marker { "@not-utf-8@" };

std::string fileBytesOf (const juce::String& text)
{
    auto bytes = text.toStdString();
    const auto at = bytes.find (notUtf8Marker.toStdString());

    if (at != std::string::npos)
        bytes.replace (at, static_cast<size_t> (notUtf8Marker.length()), "\xc0\xae");

    return bytes;
}

/** Empty elements under the root, each with up to 200 attributes, `count` attributes in all. */
juce::String elementsWithAttributes (int count)
{
    std::string text;

    for (int done = 0; done < count; done += 200)
        text += "<extra" + attributes (std::min (200, count - done)).toStdString() + "/>\n";

    return text;
}

struct HostileFileCase
{
    const char* description;
    std::function<juce::String()> text;
    bool taken;
};

std::ostream& operator<< (std::ostream& os, const HostileFileCase& c)
{
    return os << c.description;
}

class HostilePresetFile : public PresetStoreTest,
                          public ::testing::WithParamInterface<HostileFileCase>
{
};

TEST_P (HostilePresetFile, IsRefusedBeforeItIsParsedOrTakenAsAPreset)
{
    const auto& c = GetParam();
    const auto bytes = fileBytesOf (c.text());
    const auto file = presetFolder().getChildFile ("Hostile.preset");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    ASSERT_LE (file.getSize(), static_cast<juce::int64> (limits::maxPresetFileBytes)) << "the store's size limit would refuse it";

    setValue ("stereoWet", 0.25f);
    const auto before = hostState();
    store().loadPreset ({ "Hostile", false });

    if (c.taken)
    {
        EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Hostile"));
        EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.5f);
        return;
    }

    EXPECT_EQ (hostState(), before);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String());
}

INSTANTIATE_TEST_SUITE_P (
    Table, HostilePresetFile,
    ::testing::Values (
        // What a download could hold. The first two overflowed the stack of the framework's parser.
        HostileFileCase { "a self-referencing entity", [] { return selfReferencingEntity(); }, false },
        HostileFileCase { "100,000 nested elements", [] { return presetText ({}, {}, nested (100000)); }, false },
        HostileFileCase { "80,000 attributes on the root", [] { return presetText ({}, attributes (80000)); }, false },
        HostileFileCase { "nested entities that expand to 10^10 characters",
                          [] { return presetText (expandingEntities(), " note=\"&e9;\""); }, false },
        HostileFileCase { "an external entity",
                          [] { return presetText ("<!DOCTYPE KelvoComp [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n", " note=\"&e;\""); },
                          false },
        HostileFileCase { "a document type without entities", [] { return presetText ("<!DOCTYPE KelvoComp>\n"); }, false },
        HostileFileCase { "an entity no document type declares", [] { return presetText ({}, " note=\"&e;\""); }, false },
        HostileFileCase { "an entity in text between elements", [] { return presetText ({}, {}, "&e;"); }, false },
        HostileFileCase { "a reference to a surrogate", [] { return presetText ({}, " note=\"&#xD800;\""); }, false },
        HostileFileCase { "a reference to NUL", [] { return presetText ({}, " note=\"&#0;\""); }, false },
        HostileFileCase { "a reference beyond U+10FFFF", [] { return presetText ({}, " note=\"&#1114112;\""); }, false },
        HostileFileCase { "an attribute named \"a b\", as a save once wrote it", [] { return presetText ({}, " a b=\"1\""); }, false },
        HostileFileCase { "a value that is not UTF-8", [] { return presetText ({}, " note=\"" + notUtf8Marker + "\""); }, false },
        // Up to each limit of a state a file is taken, one past it refused.
        HostileFileCase { "elements 32 levels deep", [] { return presetText ({}, {}, nested (limits::maxDepth - 1)); }, true },
        HostileFileCase { "elements 33 levels deep", [] { return presetText ({}, {}, nested (limits::maxDepth)); }, false },
        HostileFileCase { "4096 elements", [] { return presetText ({}, {}, repeated ("<x/>", limits::maxTrees - 35)); }, true },
        HostileFileCase { "4097 elements", [] { return presetText ({}, {}, repeated ("<x/>", limits::maxTrees - 34)); }, false },
        HostileFileCase { "256 attributes on the root", [] { return presetText ({}, attributes (limits::maxPropertiesPerTree - 1)); }, true },
        HostileFileCase { "257 attributes on the root", [] { return presetText ({}, attributes (limits::maxPropertiesPerTree)); }, false },
        HostileFileCase { "8192 attributes in all", [] { return presetText ({}, {}, elementsWithAttributes (limits::maxProperties - 69)); }, true },
        HostileFileCase { "8193 attributes in all", [] { return presetText ({}, {}, elementsWithAttributes (limits::maxProperties - 68)); }, false },
        HostileFileCase { "a value of 32 KiB once its references stand for their characters",
                          [] { return presetText ({}, " note=\"" + repeated ("&amp;", (int) limits::maxTextBytes) + "\""); }, true },
        HostileFileCase { "a value of 32 KiB and a byte once its references stand for their characters",
                          [] { return presetText ({}, " note=\"&#x20AC;" + repeated ("&amp;", (int) limits::maxTextBytes - 2) + "\""); }, false },
        // What XML allows and the plug-in has no reason to refuse.
        HostileFileCase { "comments, processing instructions and character data",
                          [] { return presetText ("<!-- a comment -->\n<?app note?>\n", {}, "<![CDATA[<notes/>]]><!-- x --><?y?>"); }, true },
        HostileFileCase { "a preset near every limit at once", [] { return presetTextNearEveryLimit (hostileBase()); }, true },
        HostileFileCase { "the five defines and character references",
                          [] { return presetText ({}, " note=\"&AMP;&lt;&gt;&quot;&apos;&#72;&#x20AC;&#x10FFFF;\""); }, true }),
    [] (const ::testing::TestParamInfo<HostileFileCase>& each) { return std::to_string (each.index); });

//==============================================================================
/** A state that a preset file cannot hold, put into the parameter tree by hand: a host's
    restore refuses each, but the store must not report a save it could not load back. */
struct UnsavableStateCase
{
    const char* description;
    std::function<void (juce::ValueTree&)> change;
};

std::ostream& operator<< (std::ostream& os, const UnsavableStateCase& c)
{
    return os << c.description;
}

class UnsavableState : public PresetStoreTest,
                       public ::testing::WithParamInterface<UnsavableStateCase>
{
};

TEST_P (UnsavableState, SaveFailsAndWritesNothing)
{
    setValue ("stereoWet", 0.75f);
    GetParam().change (parameters().state);
    const auto folderBefore = kelvo::test::snapshotOf (presetFolder());

    EXPECT_FALSE (store().savePreset ("Keep"));
    EXPECT_EQ (kelvo::test::snapshotOf (presetFolder()), folderBefore);
    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.75f);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String());
}

INSTANTIATE_TEST_SUITE_P (
    Table, UnsavableState,
    ::testing::Values (
        UnsavableStateCase { "a property named \"a b\"", [] (auto& s) { s.setProperty ("a b", 1, nullptr); } },
        UnsavableStateCase { "a text of 1.1 MB", [] (auto& s) { s.setProperty ("t", repeated ("x", 1100000), nullptr); } },
        UnsavableStateCase { "texts of 200 KB that XML writes six times as long",
                             [] (auto& s) { s.setProperty ("t", repeated ("\"", 200000), nullptr); } }),
    [] (const ::testing::TestParamInfo<UnsavableStateCase>& each) { return std::to_string (each.index); });

TEST_F (PresetStoreTest, APresetJustUnderTheSizeLimitThatWouldGrowPastItIsNotSavedAgain)
{
    // Long texts on the root's one line, as another program may write them: the framework's
    // writer wraps the root's attributes, one line each, and the file grows.
    const auto limit = (int) limits::maxPresetFileBytes;
    const auto longText = repeated ("x", (int) limits::maxTextBytes - 100);
    juce::String texts;

    while (presetText ({}, texts).length() + longText.length() + 50 < limit - 100)
        texts << " t" << texts.length() << "=\"" << longText << "\"";

    const auto padding = limit - 100 - presetText ({}, texts + " pad=\"\"").length();
    ASSERT_LE (padding, (int) limits::maxTextBytes);
    const auto text = presetText ({}, texts + " pad=\"" + repeated ("x", padding) + "\"");
    ASSERT_LT (text.getNumBytesAsUTF8(), limits::maxPresetFileBytes);
    const auto file = presetFolder().getChildFile ("Large.preset");
    ASSERT_TRUE (file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));

    store().loadPreset ({ "Large", false });
    ASSERT_EQ (store().getCurrentPresetName(), juce::String ("Large"));
    ASSERT_FLOAT_EQ (valueOf ("stereoWet"), 0.5f);

    const auto folderBefore = kelvo::test::snapshotOf (presetFolder());
    EXPECT_FALSE (store().savePreset ("Larger"));
    EXPECT_EQ (kelvo::test::snapshotOf (presetFolder()), folderBefore);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Large"));
}

} // namespace
