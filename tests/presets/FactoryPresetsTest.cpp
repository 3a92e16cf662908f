#include "PresetStoreFixture.h"

#include "resources/KelvoBinaryData.h"

#include <gtest/gtest.h>

namespace
{
using kelvo::test::PresetStoreTest;

const juce::StringArray factoryNames { "Bass",           "Classic Orchestra", "Drum Bus",     "EDM ",
                                       "Easy Listening", "Electric Guitar",   "Female Vocal", "Hard Rock",
                                       "Jazz",           "Male Vocal",        "Metal",        "R&B",
                                       "Rock",           "Synth Loop" };

juce::ValueTree parseFactoryPresets()
{
    return juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml));
}

TEST (FactoryPresetXml, HoldsFourteenStatesInOrderEachWithEveryParameterOnce)
{
    PluginProcessor processor;
    const auto presets = parseFactoryPresets();

    ASSERT_TRUE (presets.hasType ("Presets"));
    ASSERT_EQ (presets.getNumChildren(), factoryNames.size());

    for (int i = 0; i < presets.getNumChildren(); ++i)
    {
        const auto preset = presets.getChild (i);
        SCOPED_TRACE (factoryNames[i]);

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
            auto* parameter = processor.getState().getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;

            const auto& range = parameter->getNormalisableRange();
            const auto value = static_cast<float> (param.getProperty ("value"));
            EXPECT_GE (value, range.start) << preset.getProperty ("presetName").toString() << " " << id;
            EXPECT_LE (value, range.end) << preset.getProperty ("presetName").toString() << " " << id;
        }
    }
}

TEST_F (PresetStoreTest, WithoutUserFilesTheListIsTheFactoryListInItsOwnOrder)
{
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

struct FactoryValueCase
{
    const char* preset;
    const char* id;
    float expected;
};

std::ostream& operator<< (std::ostream& os, const FactoryValueCase& c)
{
    return os << "\"" << c.preset << "\" sets " << c.id << " to " << c.expected;
}

class FactoryPresetValues : public PresetStoreTest,
                            public ::testing::WithParamInterface<FactoryValueCase>
{
};

TEST_P (FactoryPresetValues, LoadingSetsTheParameter)
{
    const auto& c = GetParam();

    store().loadPreset ({ c.preset, true });

    EXPECT_FLOAT_EQ (valueOf (c.id), c.expected);
    EXPECT_EQ (store().getCurrentPresetName(), juce::String (c.preset));
}

INSTANTIATE_TEST_SUITE_P (Table, FactoryPresetValues,
                          ::testing::Values (FactoryValueCase { "Rock", "stereoWet", 0.64f },
                                             FactoryValueCase { "Classic Orchestra", "inGain", 1.07f },
                                             FactoryValueCase { "Classic Orchestra", "midSideMode", 1.0f },
                                             FactoryValueCase { "Bass", "stereoThreshold", -23.85f },
                                             FactoryValueCase { "EDM ", "midRatio", 12.07f },
                                             FactoryValueCase { "Hard Rock", "stereoAttack", 831.39996f },
                                             FactoryValueCase { "Jazz", "midSideProcess", 1.0f },
                                             FactoryValueCase { "Metal", "curve", 1.0f },
                                             FactoryValueCase { "R&B", "stereoRatio", 9.98f },
                                             FactoryValueCase { "Synth Loop", "stereoMakeUp", 5.12f }));

struct FactoryNameCase
{
    const char* description;
    const char* requested;
    const char* currentAfterwards; // nullptr: nothing loaded
};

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
    setValue ("stereoWet", 0.2f);

    store().loadPreset ({ c.requested, true });

    if (c.currentAfterwards == nullptr)
    {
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
    EXPECT_EQ (PresetManager::defaultUserDirectory, presetFolder());
    EXPECT_EQ (parameters().state.getProperty (PresetManager::presetNameProperty).toString(), juce::String());
}

} // namespace
