// The built LV2 bundle tells a host that reads no defaults from its description, and asks for
// nothing unless it sends a patch:Get, every parameter's value as the plug-in holds it: as patch:Set
// messages on its output port, in real units, at the first run after instantiation, after every
// restore (whatever it moved), and in answer to a patch:Get of everything or of one parameter.
// Such a host (Qtractor) knows no other value than these. The host here is the tests' own, which
// gives the output port exactly the room the description declares.

#include "Lv2TestHost.h"
#include "ParameterIds.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace
{
using kelvo::test::lv2::Instance;
using kelvo::test::lv2::ReportedValue;

/** The plug-in's own state text (as its state interface saves it) with every parameter at its
    default but those given. */
juce::String stateTextWith (const std::map<juce::String, double>& values)
{
    std::map<juce::String, juce::var> asVars;

    for (const auto& [id, value] : values)
        asVars[id] = value;

    return kelvo::test::pluginStateWith (asVars).toBase64Encoding();
}

/** Every parameter's value in a state text, in real units. */
std::map<juce::String, float> valuesIn (const juce::String& stateText)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (block.fromBase64Encoding (stateText)) << stateText;
    const auto state = juce::ValueTree::readFromData (block.getData(), block.getSize());
    std::map<juce::String, float> values;

    for (const auto* id : kelvo::test::parameterIds)
    {
        const auto child = state.getChildWithProperty ("id", id);
        EXPECT_TRUE (child.hasProperty ("value")) << "the state holds no value for " << id;
        values[id] = static_cast<float> (child.getProperty ("value", std::nan ("")));
    }

    return values;
}

/** A session's values, away from the defaults, on each parameter's step. */
const std::map<juce::String, double> sessionValues {
    { "stereoThreshold", -21.5 }, { "stereoRatio", 6.0 },   { "stereoAttack", 35.0 }, { "stereoRelease", 420.0 },
    { "stereoWet", 0.6 },         { "inGain", 1.5 },        { "outGain", 0.5 },       { "curve", 0.0 },
    { "midSideMode", 1.0 },       { "sideKnee", 4.5 },      { "oversampling", 2.0 },  { "midSidechain", 150.0 }
};

/** Other values than the session's and the defaults, for a restore that moves them. */
const std::map<juce::String, double> restoredValues {
    { "stereoThreshold", -8.25 }, { "stereoRatio", 2.5 }, { "stereoRelease", 90.0 }, { "midWet", 0.3 },
    { "sideMakeUp", 4.0 },        { "curve", 1.0 },       { "oversampling", 1.0 },   { "midSideProcess", 1.0 }
};

/** What the host does before the run whose messages are read. */
struct ReportCase
{
    const char* name;

    /** Whether the instance runs once before: it then holds the session's values, and has
        reported what it reports at its first run and after that restore. */
    bool afterASessionRun;

    void (*hostDoes) (Instance&);

    /** The one parameter the host is to be told of; null for every parameter. */
    const char* onlyId;

    /** Values the plug-in must hold afterwards (a restore taken), when given. */
    const std::map<juce::String, double>* held;
};

const ReportCase reportCases[] = {
    { "FirstRunAfterInstantiation", false, [] (Instance&) {}, nullptr, nullptr },
    { "RestoreOfAStateThatMovesValues", true, [] (Instance& i) { EXPECT_TRUE (i.restore (stateTextWith (restoredValues))); }, nullptr,
      &restoredValues },
    { "RestoreOfTheValuesHeld", true, [] (Instance& i) { EXPECT_TRUE (i.restore (i.save())); }, nullptr, &sessionValues },
    { "PatchGetWithoutProperty", true, [] (Instance& i) { i.sendGet(); }, nullptr, &sessionValues },
    { "PatchGetOfOneParameter", true, [] (Instance& i) { i.sendGet (kelvo::test::lv2::propertyOf ("sideRelease")); }, "sideRelease",
      &sessionValues },
};

void PrintTo (const ReportCase& reportCase, std::ostream* os)
{
    *os << reportCase.name;
}

class HostedLv2Report : public ::testing::TestWithParam<ReportCase>
{
protected:
    /** How far a reported value may lie from the held one: a float's rounding in the range. */
    static float toleranceFor (const juce::String& id)
    {
        static PluginProcessor reference;
        const auto& range = reference.getState().getParameter (id)->getNormalisableRange();
        return 1.0e-5f * (range.end - range.start);
    }
};

TEST_P (HostedLv2Report, TellsTheHostTheValueThePluginHolds)
{
    const auto& row = GetParam();
    Instance instance;
    ASSERT_TRUE (instance.isReady());

    if (row.afterASessionRun)
    {
        ASSERT_TRUE (instance.restore (stateTextWith (sessionValues)));
        instance.run();
    }

    row.hostDoes (instance);
    const auto reported = instance.run();
    const auto held = valuesIn (instance.save());

    // The values to be told are the session's or the restored ones, not the defaults again.
    if (row.held != nullptr)
    {
        for (const auto& [id, value] : *row.held)
            ASSERT_FLOAT_EQ (held.at (id), static_cast<float> (value)) << id << " was not taken";
    }

    std::map<juce::String, float> lastReported;

    for (const auto& message : reported)
    {
        const auto id = kelvo::test::lv2::idOfProperty (message.property);
        EXPECT_TRUE (held.count (id) == 1) << "a patch:Set of an unknown property " << message.property;
        lastReported[id] = message.value;
    }

    std::set<juce::String> expectedIds;

    if (row.onlyId != nullptr)
        expectedIds.insert (row.onlyId);
    else
        expectedIds.insert (std::begin (kelvo::test::parameterIds), std::end (kelvo::test::parameterIds));

    for (const auto& id : expectedIds)
    {
        const auto found = lastReported.find (id);

        if (found == lastReported.end())
            ADD_FAILURE() << "the host was not told " << id << " (the plug-in holds " << held.at (id) << ")";
        else
            EXPECT_NEAR (found->second, held.at (id), toleranceFor (id)) << id;
    }

    EXPECT_EQ (lastReported.size(), expectedIds.size()) << "the host was told of other parameters than asked";
}

INSTANTIATE_TEST_SUITE_P (Bundle, HostedLv2Report, ::testing::ValuesIn (reportCases),
                          [] (const ::testing::TestParamInfo<ReportCase>& reportCase) { return std::string (reportCase.param.name); });

} // namespace
