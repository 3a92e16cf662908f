// Damaged preset files: a preset the store loads must leave a host state that a fresh instance
// reads back as the same values and saves again as the same bytes; one that cannot is refused
// and changes nothing.

#include "ParameterIds.h"
#include "PresetStoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using kelvo::test::PresetStoreTest;

/** A damage to a preset file's text: the first occurrence of `spot`, replaced by other bytes.
    Names and texts are damaged with overlong forms: the framework reads a file that holds them as
    UTF-8 (one that is not UTF-8 at all it reads as Windows-1252), and its parser takes an overlong
    form for the letter it spells but keeps the bytes, which are not UTF-8. */
struct PresetDamageCase
{
    const char* description;
    const char* spot;
    const char* replacement;
    bool taken;
    std::map<juce::String, double> saved; // when taken: what the next host save holds for those parameters
};

std::ostream& operator<< (std::ostream& os, const PresetDamageCase& c)
{
    return os << c.description;
}

class DamagedPresetFile : public PresetStoreTest,
                          public ::testing::WithParamInterface<PresetDamageCase>
{
protected:
    static std::vector<float> valuesOf (PluginProcessor& target)
    {
        std::vector<float> values;

        for (const auto* id : kelvo::test::parameterIds)
            values.push_back (target.getState().getRawParameterValue (id)->load());

        return values;
    }
};

TEST_P (DamagedPresetFile, IsRefusedOrSavedSoThatAFreshInstanceReadsItBack)
{
    const auto& c = GetParam();

    // The ratio stands where a value between its steps snaps to, as after any earlier use: the
    // framework then sees no change and leaves the loaded tree as it came.
    setValue ("stereoRatio", 10.0f);
    ASSERT_TRUE (store().savePreset ("Base"));
    const auto base = presetFolder().getChildFile ("Base.preset").loadFileAsString().toStdString();

    auto damaged = base;
    const auto at = damaged.find (c.spot);
    ASSERT_NE (at, std::string::npos) << c.spot;
    damaged.replace (at, std::strlen (c.spot), c.replacement);
    ASSERT_TRUE (presetFolder().getChildFile ("Broken.preset").replaceWithData (damaged.data(), damaged.size()));

    // Away from the preset, so that a preset that got through shows.
    setValue ("sideWet", 0.3f);
    const auto before = hostState();
    store().loadPreset ({ "Broken", false });
    const auto saved = hostState();

    if (! c.taken)
    {
        EXPECT_EQ (saved, before);
        EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Base"));
        return;
    }

    ASSERT_EQ (store().getCurrentPresetName(), juce::String ("Broken"));

    PluginProcessor fresh;
    fresh.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (valuesOf (fresh), valuesOf (*processor));

    juce::MemoryBlock resaved;
    fresh.getStateInformation (resaved);
    EXPECT_EQ (resaved, saved) << "a fresh instance given the next save saves other bytes";

    const auto state = juce::ValueTree::readFromData (saved.getData(), saved.getSize());

    for (const auto& [id, value] : c.saved)
    {
        const auto held = static_cast<double> (state.getChildWithProperty ("id", id).getProperty ("value"));
        EXPECT_EQ (held, value) << id << " holds " << juce::String (held, 12);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, DamagedPresetFile,
    ::testing::Values (
        PresetDamageCase { "the root's presetName name with an overlong f", "presetName=", "presetNam\xc1\xa6=", false, {} },
        PresetDamageCase { "a PARAM type name with an overlong B", "<PARAM", "<P\xc1\x82RAM", false, {} },
        PresetDamageCase { "a child's value name with an overlong b", "value=", "v\xc1\xa2lue=", false, {} },
        PresetDamageCase { "an id with an overlong a", "\"stereoRatio\"", "\"stereoR\xc1\xa1tio\"", false, {} },
        PresetDamageCase { "a preset name with an overlong a", "presetName=\"Base\"", "presetName=\"B\xc1\xa1se\"", false, {} },
        PresetDamageCase { "a value given twice, the second as base64", "\"/>", "\" base64:value=\"0.\"/>", false, {} },
        PresetDamageCase { "ratio 10.0000047, between two steps", "\"stereoRatio\" value=\"10.0\"",
                           "\"stereoRatio\" value=\"10.0000047\"", true, { { "stereoRatio", 10.0 } } }));

} // namespace
