/*
 * Tests the factory presets embedded as XML. Some tests check the XML directly: its shape and
 * order, that each preset holds every parameter id once, that each value lies inside its range,
 * and that it matches a full table of expected values. Through the PresetStoreTest fixture (store,
 * valueOf, setValue, parameters, presetFolder), others check that loading each preset sets every
 * parameter, that names match exactly, that loading takes a copy, and that the processor gives its
 * store the embedded presets.
 */
#include "PresetStoreFixture.h"

#include "resources/KelvoBinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
using kelvo::test::PresetStoreTest;

// These are the presets in XML order. "EDM " keeps its trailing blank and "R&B" its ampersand, as
// the name tests below rely on.
const juce::StringArray factoryNames { "Bass",           "Classic Orchestra", "Drum Bus",     "EDM ",
                                       "Easy Listening", "Electric Guitar",   "Female Vocal", "Hard Rock",
                                       "Jazz",           "Male Vocal",        "Metal",        "R&B",
                                       "Rock",           "Synth Loop" };

juce::ValueTree parseFactoryPresets()
{
    // If the text does not parse, fromXml returns an invalid tree, and the first hasType assertion
    // fails.
    return juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml));
}

TEST (FactoryPresetXml, HoldsFourteenStatesInOrderEachWithEveryParameterOnce)
{
    PluginProcessor processor;
    const auto presets = parseFactoryPresets();

    ASSERT_TRUE (presets.hasType ("Presets"));
    // A count mismatch stops this test before any preset is compared by name.
    ASSERT_EQ (presets.getNumChildren(), factoryNames.size());

    for (int i = 0; i < presets.getNumChildren(); ++i)
    {
        const auto preset = presets.getChild (i);
        SCOPED_TRACE (factoryNames[i]);

        // Each preset's node type is the processor's name without spaces.
        EXPECT_TRUE (preset.hasType (processor.getPluginNameWithoutSpaces()));
        EXPECT_EQ (preset.getProperty ("presetName").toString(), factoryNames[i]);

        juce::StringArray ids;

        for (const auto& param : preset)
        {
            EXPECT_TRUE (param.hasType ("PARAM"));
            ids.add (param.getProperty ("id").toString());
        }

        juce::StringArray layoutIds;

        for (auto* parameter : processor.getParameters())
            layoutIds.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID);

        // Both lists are sorted case-sensitively so their order does not matter. A duplicate id
        // still makes them differ: a preset with "inGain" twice and no "outGain" fails.
        ids.sort (false);
        layoutIds.sort (false);
        EXPECT_EQ (ids, layoutIds);
    }
}

TEST (FactoryPresetXml, EveryValueLiesInsideItsParametersRange)
{
    PluginProcessor processor;
    const auto presets = parseFactoryPresets();

    for (const auto& preset : presets)
    {
        for (const auto& param : preset)
        {
            const auto id = param.getProperty ("id").toString();
            // An id the parameter tree does not know gives null, and the ASSERT ends this test
            // rather than dereferencing it.
            auto* parameter = processor.getState().getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;

            const auto& range = parameter->getNormalisableRange();
            // Compared with the range's start and end in real units, not normalised values.
            const auto value = static_cast<float> (param.getProperty ("value"));
            EXPECT_GE (value, range.start) << preset.getProperty ("presetName").toString() << " " << id;
            EXPECT_LE (value, range.end) << preset.getProperty ("presetName").toString() << " " << id;
        }
    }
}

TEST_F (PresetStoreTest, WithoutUserFilesTheListIsTheFactoryListInItsOwnOrder)
{
    // The fixture starts with no user files, so the factory list alone makes up everything.
    EXPECT_EQ (store().getFactoryPresets(), factoryNames);
    EXPECT_TRUE (store().getUserPresets().isEmpty());

    const auto all = store().getAllPresets();
    ASSERT_EQ (all.size(), static_cast<size_t> (factoryNames.size()));

    for (size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ (all[i].name, factoryNames[static_cast<int> (i)]);
        EXPECT_TRUE (all[i].isFactory);
    }
}

/** Every value of every factory preset: one row per parameter id, in the order the presets list
    them, one column per preset in list order. Each value is the shortest decimal that reads back
    as the 32-bit float the preset holds. */
struct FactoryRow
{
    // One value per preset, so there are 14 columns to match factoryNames.
    const char* id;
    float values[14];
};

// Rows are in the order every preset lists its PARAM children, 34 of them. "OverSampling" and
// "oversampling" are separate rows, both present in each preset.
const FactoryRow factoryTable[] = {
    { "OverSampling", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "curve", { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f } },
    { "inGain", { 1.0f, 1.0699999f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    { "midAttack", { 838.5f, 760.7f, 856.6f, 543.3f, 838.5f, 838.5f, 838.5f, 100.0f, 856.6f, 838.5f, 645.0f, 100.0f, 100.0f, 838.5f } },
    { "midAutoGain", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "midKnee", { 2.32f, 1.87f, 2.32f, 2.32f, 1.04f, 2.32f, 2.32f, 3.0f, 2.0f, 2.32f, 2.32f, 3.0f, 3.0f, 2.32f } },
    { "midMakeUp", { 1.49f, 1.47f, 1.35f, 1.0f, 1.56f, 1.49f, 1.49f, 1.0f, 1.98f, 1.49f, 1.47f, 1.0f, 1.0f, 1.75f } },
    { "midRatio", { 6.7799997f, 8.719999f, 7.72f, 12.07f, 6.7799997f, 6.7799997f, 6.7799997f, 1.0f, 5.9f, 6.7799997f, 9.78f, 1.0f, 1.0f, 5.9f } },
    { "midRelease", { 128.6f, 253.1f, 253.1f, 253.1f, 128.6f, 128.6f, 128.6f, 100.0f, 253.1f, 128.6f, 253.1f, 100.0f, 100.0f, 128.6f } },
    { "midSideMode", { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f } },
    { "midSideProcess", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f } },
    { "midSidechain", { 273.0f, 281.0f, 273.0f, 208.5f, 295.0f, 273.0f, 273.0f, 20.0f, 304.30002f, 273.0f, 197.5f, 20.0f, 20.0f, 314.6f } },
    { "midThreshold", { -25.92f, -20.51f, -25.92f, -27.58f, -25.92f, -25.92f, -25.92f, 0.0f, -21.69f, -25.92f, -21.79f, 0.0f, 0.0f, -20.28f } },
    { "midWet", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    { "outGain", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    { "oversampling", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "sideAttack", { 749.1f, 446.6f, 749.1f, 125.8f, 660.8f, 749.1f, 749.1f, 100.0f, 519.3f, 749.1f, 125.8f, 100.0f, 100.0f, 749.1f } },
    { "sideAutoGain", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "sideKnee", { 4.27f, 1.75f, 4.27f, 3.35f, 2.32f, 4.27f, 4.27f, 3.0f, 2.6699998f, 4.27f, 3.35f, 3.0f, 3.0f, 1.7099999f } },
    { "sideMakeUp", { 1.24f, 2.4f, 1.24f, 1.0f, 2.32f, 1.24f, 1.24f, 1.0f, 3.04f, 1.24f, 1.8399999f, 1.0f, 1.0f, 2.99f } },
    { "sideRatio", { 5.9f, 5.9f, 5.9f, 1.0f, 5.9f, 5.9f, 5.9f, 1.0f, 8.719999f, 5.9f, 5.9f, 1.0f, 1.0f, 6.7799997f } },
    { "sideRelease", { 294.80002f, 433.5f, 294.80002f, 645.0f, 539.1f, 294.80002f, 294.80002f, 100.0f, 729.6f, 294.80002f, 729.6f, 100.0f, 100.0f, 433.5f } },
    { "sideSidechain", { 208.5f, 208.5f, 208.5f, 208.5f, 208.5f, 208.5f, 208.5f, 20.0f, 208.5f, 208.5f, 208.5f, 20.0f, 20.0f, 208.5f } },
    { "sideThreshold", { -30.67f, -17.630001f, -27.48f, -28.96f, -30.67f, -30.67f, -30.67f, 0.0f, -26.07f, -30.67f, -23.62f, 0.0f, 0.0f, -25.92f } },
    { "sideWet", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    { "stereoAttack", { 729.6f, 831.5f, 589.6f, 907.1f, 459.5f, 729.6f, 729.6f, 831.39996f, 844.6f, 863.8f, 907.1f, 831.5f, 856.6f, 519.3f } },
    { "stereoAutoGain", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
    { "stereoKnee", { 2.0f, 2.6299999f, 4.02f, 2.12f, 1.8199999f, 2.02f, 2.6f, 2.8f, 1.8199999f, 1.7099999f, 1.8399999f, 1.7199999f, 2.02f, 3.8899999f } },
    { "stereoMakeUp", { 1.53f, 1.5899999f, 2.1f, 1.95f, 3.28f, 3.08f, 4.04f, 2.62f, 1.8299999f, 2.6399999f, 1.8299999f, 1.72f, 2.05f, 5.12f } },
    { "stereoRatio", { 6.95f, 16.17f, 8.91f, 16.17f, 8.91f, 5.8599997f, 5.23f, 7.49f, 9.98f, 4.5f, 7.77f, 9.98f, 5.9f, 17.57f } },
    { "stereoRelease", { 226.8f, 97.3f, 429.80002f, 74.4f, 495.80002f, 279.5f, 144.6f, 158.50002f, 97.3f, 290.0f, 97.3f, 159.1f, 154.00002f, 341.2f } },
    { "stereoSidechain", { 291.5f, 273.0f, 343.2f, 343.2f, 304.30002f, 219.40001f, 104.700005f, 288.0f, 293.9f, 79.4f, 333.0f, 242.3f, 293.9f, 281.0f } },
    { "stereoThreshold", { -23.85f, -26.990002f, -23.08f, -21.35f, -32.79f, -28.46f, -19.28f, -20.74f, -28.92f, -28.93f, -21.87f, -23.59f, -21.33f, -20.720001f } },
    { "stereoWet", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.64f, 1.0f } },
};

TEST (FactoryPresetXml, HoldsEveryValueOfTheTableInTheTablesOrder)
{
    const auto presets = parseFactoryPresets();
    ASSERT_EQ (presets.getNumChildren(), factoryNames.size());

    for (int column = 0; column < factoryNames.size(); ++column)
    {
        const auto preset = presets.getChild (column);
        SCOPED_TRACE (factoryNames[column]);
        // Every preset must hold exactly as many PARAM children as the table has rows, before
        // positions are compared.
        ASSERT_EQ (preset.getNumChildren(), static_cast<int> (std::size (factoryTable)));

        for (int row = 0; row < preset.getNumChildren(); ++row)
        {
            const auto param = preset.getChild (row);
            const auto& expected = factoryTable[row];
            EXPECT_EQ (param.getProperty ("id").toString(), juce::String (expected.id)) << "position " << row;
            // Exact float equality is used because each table entry reads back as the very float
            // the XML holds.
            EXPECT_EQ (static_cast<float> (param.getProperty ("value")), expected.values[column]) << expected.id;
        }
    }
}

class FactoryPresetValues : public PresetStoreTest,
                            public ::testing::WithParamInterface<int>
{
};

TEST_P (FactoryPresetValues, LoadingSetsEveryParameterToTheTablesValue)
{
    const auto column = GetParam();
    const auto& name = factoryNames[column];

    store().loadPreset ({ name, true });
    EXPECT_EQ (store().getCurrentPresetName(), name);

    for (const auto& row : factoryTable)
        EXPECT_NEAR (valueOf (row.id), row.values[column], 1.0e-5f * std::max (1.0f, std::abs (row.values[column])))
            << name << " " << row.id;
}

// Columns 0 to 13. Test names drop blanks and ampersands, so "Classic Orchestra" becomes
// ClassicOrchestra, "R&B" becomes RB and "EDM " becomes EDM, all still unique.
INSTANTIATE_TEST_SUITE_P (Table, FactoryPresetValues, ::testing::Range (0, 14),
                          [] (const ::testing::TestParamInfo<int>& column)
                          {
                              auto name = factoryNames[column.param].removeCharacters (" &");
                              return name.toStdString();
                          });

struct FactoryNameCase
{
    const char* description;
    const char* requested;
    const char* currentAfterwards; // nullptr: nothing loaded
};

// Lets gtest print a case by its description.
std::ostream& operator<< (std::ostream& os, const FactoryNameCase& c)
{
    return os << c.description;
}

class FactoryPresetNames : public PresetStoreTest,
                           public ::testing::WithParamInterface<FactoryNameCase>
{
};

TEST_P (FactoryPresetNames, AreMatchedExactly)
{
    const auto& c = GetParam();
    // Neither preset that loads here holds 0.2 for stereoWet (both hold 1.0), so an unchanged 0.2
    // shows that nothing was loaded.
    setValue ("stereoWet", 0.2f);

    store().loadPreset ({ c.requested, true });

    if (c.currentAfterwards == nullptr)
    {
        // A name that matches no preset leaves the current name empty.
        EXPECT_EQ (store().getCurrentPresetName(), juce::String());
        EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.2f);
    }
    else
    {
        EXPECT_EQ (store().getCurrentPresetName(), juce::String (c.currentAfterwards));
        EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Table, FactoryPresetNames,
    ::testing::Values (FactoryNameCase { "the escaped ampersand reads as R&B", "R&B", "R&B" },
                       FactoryNameCase { "EDM keeps its trailing blank", "EDM ", "EDM " },
                       FactoryNameCase { "EDM without the blank is no factory preset", "EDM", nullptr },
                       FactoryNameCase { "the match is case-sensitive", "jazz", nullptr }));

TEST_F (PresetStoreTest, LoadingTakesACopySoTheFactoryPresetStaysAsShipped)
{
    store().loadPreset ({ "Rock", true });
    setValue ("stereoWet", 0.1f);
    // Both the parameter and the state tree's PARAM node are set to 0.1. Loading Jazz and then
    // Rock again still gives Rock's 0.64, so the store's copy of Rock was not the tree the edits
    // reached.
    parameters().state.getChildWithProperty ("id", "stereoWet").setProperty ("value", 0.1f, nullptr);

    store().loadPreset ({ "Jazz", true });
    store().loadPreset ({ "Rock", true });

    EXPECT_FLOAT_EQ (valueOf ("stereoWet"), 0.64f);
}

TEST_F (PresetStoreTest, TheProcessorHandsTheEmbeddedPresetsToItsStore)
{
    ASSERT_NE (processor->presetManager, nullptr);
    EXPECT_EQ (store().getFactoryPresets().size(), 14);
    EXPECT_TRUE (presetFolder().isDirectory());
    // The fixture's preset folder is the store's default user directory, and it already exists.
    EXPECT_EQ (PresetManager::defaultUserDirectory, presetFolder());
    // No preset name is recorded in the state before any preset is loaded.
    EXPECT_EQ (parameters().state.getProperty (PresetManager::presetNameProperty).toString(), juce::String());
}

} // namespace
