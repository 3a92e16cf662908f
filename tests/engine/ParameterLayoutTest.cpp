/*
 * Checks the plug-in's parameter layout as a host and the saved state see it, against a table that
 * expectedLayout builds. The table's rows, in host order, hold each parameter's id, name, kind,
 * range, default and one value whose display text is checked. The fixture makes a fresh
 * PluginProcessor per test and reaches its parameters through the typed accessors, the parameter
 * tree and the host's flat parameter list. Other tests check how the skew places each range's
 * middle, what the accessors return for a wrong kind or an unknown id, that ids are
 * case-sensitive, and how the state tree stores choices and switches.
 */
#include "engine/Parameter.h"
#include "engine/PluginParameter.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Picks which typed accessor the type test uses and which fields of a row it checks; only floating
// rows have their range compared.
enum class Kind
{
    floating,
    choice,
    toggle
};

// A skew of 1 is linear; below 1 the lower part of the range gets more travel.
struct RangeSpec
{
    float start, end, interval, skew;
};

// With skew 0.5, mid travel is 0 + 4 × 0.5² = 1, the unity gain that the skew test expects for
// inGain.
const RangeSpec gainRange { 0.0f, 4.0f, 0.01f, 0.5f };
const RangeSpec thresholdRange { -40.0f, 0.0f, 0.01f, 1.0f };
const RangeSpec ratioRange { 1.0f, 31.0f, 0.01f, 0.5757166f };
const RangeSpec kneeRange { 0.0f, 9.0f, 0.01f, 1.0f };
const RangeSpec timeRange { 0.1f, 1000.0f, 0.1f, 0.2312314f };
// The end, 31.622776, is the gain of 30 dB, which is why its probe reads "30.0 dB".
const RangeSpec makeUpRange { 1.0f, 31.622776f, 0.01f, 1.0f };
const RangeSpec wetRange { 0.0f, 1.0f, 0.01f, 1.0f };
const RangeSpec sidechainRange { 20.0f, 350.0f, 0.1f, 1.143551f };
// Used for choices and toggles, whose ranges are never compared.
const RangeSpec noRange { 0.0f, 1.0f, 1.0f, 1.0f };

struct Expected
{
    const char* id;
    const char* name;
    Kind kind;
    RangeSpec range;
    float defaultValue; // real units; the item index for choices
    float probeValue;   // a value whose text is checked
    const char* probeText;
};

// Builds the nine rows of one section: ids are the prefix plus a suffix, names the name prefix
// plus a suffix, so the stereo section's names carry no prefix.
std::vector<Expected> sectionRows (const char* prefix, const char* namePrefix)
{
    // The strings live as long as the test binary.
    static std::vector<std::unique_ptr<std::string>> storage;
    // Each string sits behind a unique_ptr, so its characters stay put when the vector grows; a
    // vector of plain strings could move short strings' buffers and leave the returned pointers
    // dangling.
    auto keep = [] (std::string s) { storage.push_back (std::make_unique<std::string> (std::move (s))); return storage.back()->c_str(); };
    const std::string p (prefix), n (namePrefix);

    return {
        { keep (p + "Threshold"), keep (n + "Threshold"), Kind::floating, thresholdRange, 0.0f, -12.5f, "-12.50" },
        { keep (p + "Ratio"), keep (n + "Ratio"), Kind::floating, ratioRange, 1.0f, 4.0f, "1:4.0" },
        { keep (p + "Knee"), keep (n + "Knee"), Kind::floating, kneeRange, 0.0f, 2.32f, "2.32" },
        { keep (p + "Attack"), keep (n + "Attack"), Kind::floating, timeRange, 100.0f, 10.0f, "10.0 ms" },
        { keep (p + "Release"), keep (n + "Release"), Kind::floating, timeRange, 100.0f, 250.0f, "250.0 ms" },
        { keep (p + "MakeUp"), keep (n + "Makeup"), Kind::floating, makeUpRange, 1.0f, 31.622776f, "30.0 dB" },
        { keep (p + "Wet"), keep (n + "Wet"), Kind::floating, wetRange, 1.0f, 0.64f, "64.0 %" },
        { keep (p + "AutoGain"), keep (n + "Auto MakeUp"), Kind::toggle, noRange, 0.0f, 1.0f, "On" },
        { keep (p + "Sidechain"), keep (n + "Sidechain"), Kind::floating, sidechainRange, 20.0f, 200.0f, "200.0 Hz" },
    };
}

std::vector<Expected> expectedLayout()
{
    // The two oversampling ids differ only in case and are separate choice parameters;
    // IdsAreCaseSensitive relies on both being present.
    std::vector<Expected> rows {
        { "inGain", "Input Gain", Kind::floating, gainRange, 1.0f, 4.0f, "12.0 dB" },
        { "curve", "Curve", Kind::choice, noRange, 1.0f, 0.0f, "Lin" },
        { "midSideMode", "Mode", Kind::toggle, noRange, 0.0f, 0.0f, "Off" },
        { "midSideProcess", "Process", Kind::toggle, noRange, 0.0f, 1.0f, "On" },
        { "oversampling", "OverSampling", Kind::choice, noRange, 0.0f, 3.0f, "8x" },
        { "OverSampling", "OverSampling", Kind::choice, noRange, 0.0f, 2.0f, "4x" },
    };

    // Sections follow the globals in the order stereo, mid, side; 6 globals plus 3 × 9 section
    // rows plus outGain make the 34 that the count test asserts.
    for (auto [prefix, namePrefix] : { std::pair { "stereo", "" }, { "mid", "Mid - " }, { "side", "Side - " } })
        for (auto& row : sectionRows (prefix, namePrefix))
            rows.push_back (row);

    rows.push_back ({ "outGain", "Output Gain", Kind::floating, gainRange, 1.0f, 0.5f, "-6.0 dB" });
    return rows;
}

class ParameterLayout : public ::testing::Test
{
protected:
    PluginProcessor processor;
    // Declared after processor, so it is bound only once the processor has been constructed.
    juce::AudioProcessorValueTreeState& state = processor.getState();
};

TEST_F (ParameterLayout, HostSeesAllParametersInOrderWithNamesAndVersionHint)
{
    const auto expected = expectedLayout();
    const auto& parameters = processor.getParameters();
    // Both counts are asserted first, so that indexing the table by the host's position cannot run
    // past its end.
    ASSERT_EQ (parameters.size(), 34);
    ASSERT_EQ (expected.size(), 34u);

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (withId, nullptr) << i;
        EXPECT_EQ (withId->getParameterIndex(), i);
        EXPECT_EQ (withId->paramID, juce::String (expected[(size_t) i].id)) << "position " << i;
        EXPECT_EQ (withId->getName (100), juce::String (expected[(size_t) i].name)) << expected[(size_t) i].id;
        EXPECT_EQ (withId->getVersionHint(), 1) << expected[(size_t) i].id;
        EXPECT_EQ (withId->getLabel(), juce::String()) << expected[(size_t) i].id;
        EXPECT_TRUE (withId->isAutomatable());
        EXPECT_FALSE (withId->isMetaParameter());
        EXPECT_EQ (withId->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST_F (ParameterLayout, EachParameterHasItsTypeRangeDefaultAndText)
{
    for (const auto& row : expectedLayout())
    {
        SCOPED_TRACE (row.id);
        auto* parameter = state.getParameter (row.id);
        ASSERT_NE (parameter, nullptr);

        switch (row.kind)
        {
            case Kind::floating:
            {
                auto* floating = qo::getFloatParameter (state, row.id);
                ASSERT_NE (floating, nullptr);
                const auto& range = floating->range;
                EXPECT_FLOAT_EQ (range.start, row.range.start);
                EXPECT_FLOAT_EQ (range.end, row.range.end);
                EXPECT_FLOAT_EQ (range.interval, row.range.interval);
                EXPECT_NEAR (range.skew, row.range.skew, 1.0e-6f);
                EXPECT_FALSE (range.symmetricSkew);
                EXPECT_FLOAT_EQ (floating->get(), row.defaultValue);
                // Also checks the stored normalised default, converted back through the range,
                // against the table; for an attack row, 100 ms must come back as 100.
                EXPECT_FLOAT_EQ (range.convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (floating)->getDefaultValue()), row.defaultValue);
                break;
            }
            case Kind::choice:
            {
                auto* choice = qo::getChoiceParameter (state, row.id);
                ASSERT_NE (choice, nullptr);
                EXPECT_EQ (choice->getIndex(), static_cast<int> (row.defaultValue));
                // Both oversampling ids use the oversampling list; every other choice row uses the
                // curve list.
                EXPECT_EQ (choice->choices, juce::String (row.id).equalsIgnoreCase ("oversampling") ? qo::oversampling
                                                                                                  : qo::compressorCurves);
                break;
            }
            case Kind::toggle:
            {
                auto* toggle = qo::getBoolParameter (state, row.id);
                ASSERT_NE (toggle, nullptr);
                // Every toggle in the table defaults to off.
                EXPECT_FALSE (toggle->get());
                break;
            }
        }

        // The probe goes to normalised form and back through the parameter's own text conversion;
        // for example, a ratio of 4 must read "1:4.0".
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (row.probeValue), 0), juce::String (row.probeText));
    }
}

TEST_F (ParameterLayout, SkewPutsTheNamedCentreAtMidTravel)
{
    const std::pair<const char*, float> centres[] = {
        { "inGain", 1.0f }, { "stereoRatio", 10.0f }, { "midAttack", 50.0f }, { "sideSidechain", 200.0f }
    };

    // The tolerance of 0.011 allows for the rounded skew values.
    for (auto [id, centre] : centres)
        EXPECT_NEAR (qo::getFloatParameter (state, id)->range.convertFrom0to1 (0.5f), centre, 0.011f) << id;
}

TEST_F (ParameterLayout, ChoiceListsAndRatioIds)
{
    EXPECT_EQ (qo::compressorCurves, juce::StringArray ({ "Lin", "Log" }));
    EXPECT_EQ (qo::oversampling, juce::StringArray ({ "Off", "2x", "4x", "8x" }));
    EXPECT_STREQ (qo::ParamID::stereoRatio, "stereoRatio");
    EXPECT_STREQ (qo::ParamID::midRatio, "midRatio");
    EXPECT_STREQ (qo::ParamID::sideRatio, "sideRatio");
}

TEST_F (ParameterLayout, AccessorsReturnNullForWrongTypeOrUnknownId)
{
    EXPECT_EQ (qo::getFloatParameter (state, "curve"), nullptr);
    EXPECT_EQ (qo::getChoiceParameter (state, "stereoRatio"), nullptr);
    EXPECT_EQ (qo::getBoolParameter (state, "inGain"), nullptr);
    EXPECT_NE (qo::getBoolParameter (state, "stereoAutoGain"), nullptr);
    EXPECT_EQ (qo::getFloatParameter (state, "noSuchParameter"), nullptr);
    EXPECT_EQ (qo::getFloatParameter (state, ""), nullptr);

    // None of the plug-in's parameters is an integer parameter, so this accessor finds nothing for
    // any id.
    for (const auto& row : expectedLayout())
        EXPECT_EQ (qo::getIntParameter (state, row.id), nullptr) << row.id;
}

TEST_F (ParameterLayout, IdsAreCaseSensitive)
{
    auto* lower = qo::getChoiceParameter (state, "oversampling");
    auto* upper = qo::getChoiceParameter (state, "OverSampling");
    ASSERT_NE (lower, nullptr);
    ASSERT_NE (upper, nullptr);
    EXPECT_NE (lower, upper);
    EXPECT_EQ (state.getParameter ("OVERSAMPLING"), nullptr);
    EXPECT_EQ (state.getParameter ("overSampling"), nullptr);
}

// Sets values through the typed parameters, then reads the copied tree, where each child is found
// by its id property.
TEST_F (ParameterLayout, StateStoresIndicesAndSwitchesAsNumbersNotTexts)
{
    *qo::getChoiceParameter (state, "curve") = 0;
    *qo::getBoolParameter (state, "midSideMode") = true;
    const auto tree = state.copyState();

    // isDouble makes sure the choice index is stored as a number, not as its text.
    EXPECT_TRUE (tree.getChildWithProperty ("id", "curve").getProperty ("value").isDouble());
    EXPECT_DOUBLE_EQ ((double) tree.getChildWithProperty ("id", "curve").getProperty ("value"), 0.0);
    EXPECT_DOUBLE_EQ ((double) tree.getChildWithProperty ("id", "midSideMode").getProperty ("value"), 1.0);
    // Left untouched, oversampling keeps its default index 0.
    EXPECT_DOUBLE_EQ ((double) tree.getChildWithProperty ("id", "oversampling").getProperty ("value"), 0.0);
}
} // namespace
