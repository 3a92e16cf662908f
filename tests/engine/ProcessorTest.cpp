#include "ParameterChange.h"
#include "ParameterIds.h"
#include "engine/Parameter.h"
#include "engine/PluginProcessor.h"
#include "realtime/HostSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;

TEST (Processor, NamesItself)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Kelvo Voro"));
    EXPECT_EQ (processor.getPluginNameWithoutSpaces(), juce::String ("KelvoComp"));
    EXPECT_EQ (processor.getState().state.getType().toString(), juce::String ("KelvoComp"));
    EXPECT_EQ (processor.getState().state.getProperty ("presetName").toString(), juce::String());
}

TEST (Processor, HostFacingAnswers)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.oversamplingSelectable);
}

TEST (Processor, BeforeFirstPrepareTheEditorSideReadsZero)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.sampleRate.load(), 0.0);
    EXPECT_EQ (processor.inputLevelLeft.get(), 0.0f);
    EXPECT_EQ (processor.inputLevelRight.get(), 0.0f);
    EXPECT_EQ (processor.outputLevelLeft.get(), 0.0f);
    EXPECT_EQ (processor.outputLevelRight.get(), 0.0f);
    EXPECT_EQ (processor.gainReductionDb.get(), 0.0f);
}

TEST (Processor, DeclaresStereoInputAndOutputBuses)
{
    PluginProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
}

struct LayoutCase
{
    const char* description;
    Set input;
    Set output;
    bool accepted;
};

std::ostream& operator<< (std::ostream& os, const LayoutCase& c)
{
    return os << c.description;
}

class BusLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (BusLayouts, OnlyStereoInStereoOutIsAccepted)
{
    const auto& c = GetParam();
    PluginProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.input);
    layout.outputBuses.add (c.output);
    EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.description;
}

INSTANTIATE_TEST_SUITE_P (Processor, BusLayouts,
                          ::testing::Values (LayoutCase { "stereo to stereo", Set::stereo(), Set::stereo(), true },
                                             LayoutCase { "mono to mono", Set::mono(), Set::mono(), false },
                                             LayoutCase { "mono to stereo", Set::mono(), Set::stereo(), false },
                                             LayoutCase { "none to stereo", Set::disabled(), Set::stereo(), false },
                                             LayoutCase { "stereo to mono", Set::stereo(), Set::mono(), false },
                                             LayoutCase { "surround", Set::create5point1(), Set::create5point1(), false }));

TEST (Processor, RefusesMissingBuses)
{
    PluginProcessor processor;
    juce::AudioProcessor::BusesLayout noInput;
    noInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noInput));
}

/** A processor whose every parameter and preset name is moved off its default. */
class ProcessorState : public ::testing::Test
{
protected:
    static float offDefaultValue (juce::RangedAudioParameter& parameter, int seed)
    {
        // A legal value on the other half of the travel from the default, different for each parameter.
        const auto fraction = std::fmod (0.13f * static_cast<float> (seed), 1.0f);
        const auto normalised = parameter.getDefaultValue() < 0.5f ? 0.55f + 0.4f * fraction : 0.05f + 0.4f * fraction;
        return parameter.convertFrom0to1 (normalised);
    }

    void moveEverythingOffDefault (PluginProcessor& target)
    {
        int seed = 0;

        for (auto* p : target.getParameters())
        {
            auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (p);
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (offDefaultValue (parameter, seed++)));
        }

        target.getState().state.setProperty ("presetName", "My Preset", nullptr);
    }

    static std::map<juce::String, float> valuesOf (PluginProcessor& target)
    {
        std::map<juce::String, float> values;

        for (auto* p : target.getParameters())
        {
            auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (p);
            values[parameter.paramID] = parameter.convertFrom0to1 (parameter.getValue());
        }

        return values;
    }

    static juce::MemoryBlock stateOf (PluginProcessor& target)
    {
        juce::MemoryBlock block;
        target.getStateInformation (block);
        return block;
    }

    void expectUnchangedBy (const void* data, int size)
    {
        const auto before = valuesOf (original);
        const auto stateBefore = stateOf (original);
        original.setStateInformation (data, size);
        EXPECT_EQ (valuesOf (original), before);
        EXPECT_EQ (original.getState().state.getProperty ("presetName").toString(), juce::String ("My Preset"));
        EXPECT_EQ (stateOf (original), stateBefore);
    }

    void SetUp() override { moveEverythingOffDefault (original); }

    PluginProcessor original;
};

TEST_F (ProcessorState, RoundTripReproducesEveryParameterAndThePresetName)
{
    const auto saved = stateOf (original);
    PluginProcessor restored;
    const auto defaults = valuesOf (restored);
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    const auto expected = valuesOf (original);
    ASSERT_EQ (expected.size(), 34u);

    for (const auto& [id, value] : expected)
    {
        EXPECT_FLOAT_EQ (valuesOf (restored)[id], value) << id;
        EXPECT_NE (defaults.at (id), value) << id << " was not moved off its default";
    }

    EXPECT_EQ (restored.getState().state.getProperty ("presetName").toString(), juce::String ("My Preset"));
    EXPECT_EQ (stateOf (restored), saved) << "state must round-trip byte for byte";
}

TEST_F (ProcessorState, StateHoldsTheTreeWithOneParamChildPerParameter)
{
    const auto saved = stateOf (original);
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    ASSERT_TRUE (tree.hasType ("KelvoComp"));
    EXPECT_EQ (tree.getNumChildren(), 34);

    for (const auto& child : tree)
    {
        EXPECT_TRUE (child.hasType ("PARAM"));
        EXPECT_TRUE (child.hasProperty ("id"));
        EXPECT_TRUE (child.hasProperty ("value"));
    }
}

TEST_F (ProcessorState, HostValuesSetJustBeforeSavingAreSaved)
{
    // The tree is otherwise only brought up to date by a timer; a host that saves right after
    // automating must still get the new value.
    auto* ratio = qo::getFloatParameter (original.getState(), "midRatio");
    ratio->setValueNotifyingHost (ratio->convertTo0to1 (7.0f));
    const auto saved = stateOf (original);
    PluginProcessor restored;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (qo::getFloatParameter (restored.getState(), "midRatio")->get(), 7.0f, 0.01f);
}

TEST_F (ProcessorState, EmptyStateChangesNothing)
{
    expectUnchangedBy (nullptr, 0);
    const char nothing[1] = {};
    expectUnchangedBy (nothing, 0);
    expectUnchangedBy (nothing, -5);
}

TEST_F (ProcessorState, TruncatedStateChangesNothing)
{
    PluginProcessor other;
    const auto complete = stateOf (other);
    const auto size = static_cast<int> (complete.getSize());

    for (int cut : { 1, 5, 10, size / 3, size / 2, size - 20, size - 1 })
    {
        SCOPED_TRACE (cut);
        expectUnchangedBy (complete.getData(), cut);
    }
}

TEST_F (ProcessorState, StateWithTrailingBytesChangesNothing)
{
    PluginProcessor other;
    auto padded = stateOf (other);
    padded.append ("junk", 4);
    expectUnchangedBy (padded.getData(), static_cast<int> (padded.getSize()));
}

TEST_F (ProcessorState, RandomBytesChangeNothing)
{
    std::mt19937 random (1234);

    for (int trial = 0; trial < 200; ++trial)
    {
        std::vector<char> bytes (static_cast<size_t> (1 + trial * 7));

        for (auto& b : bytes)
            b = static_cast<char> (random());

        SCOPED_TRACE (trial);
        expectUnchangedBy (bytes.data(), static_cast<int> (bytes.size()));
    }
}

TEST_F (ProcessorState, HostileCountsChangeNothing)
{
    // "KelvoComp" followed by counts of two billion properties and children.
    const unsigned char hugeCounts[] = { 'K', 'e', 'l', 'v', 'o', 'C', 'o', 'm', 'p', 0,
                                         4, 0xff, 0xff, 0xff, 0x7f, 4, 0xff, 0xff, 0xff, 0x7f };
    expectUnchangedBy (hugeCounts, sizeof (hugeCounts));

    // A string property that claims two gigabytes.
    const unsigned char hugeValue[] = { 'K', 'e', 'l', 'v', 'o', 'C', 'o', 'm', 'p', 0, 1, 1, 'x', 0,
                                        4, 0xff, 0xff, 0xff, 0x7f, 5, 'a', 0 };
    expectUnchangedBy (hugeValue, sizeof (hugeValue));
}

TEST_F (ProcessorState, WellFormedTreeOfAnotherTypeChangesNothing)
{
    juce::ValueTree foreign ("SomeOtherPlugin");
    foreign.setProperty ("presetName", "x", nullptr);
    juce::ValueTree child ("PARAM");
    child.setProperty ("id", "inGain", nullptr).setProperty ("value", 2.0, nullptr);
    foreign.appendChild (child, nullptr);

    juce::MemoryOutputStream stream;
    foreign.writeToStream (stream);
    expectUnchangedBy (stream.getData(), static_cast<int> (stream.getDataSize()));
}

TEST_F (ProcessorState, StateMissingAParameterGivesThatParameterItsDefault)
{
    // What a state saved before a parameter existed would do.
    auto tree = original.getState().copyState();
    tree.removeChild (tree.getChildWithProperty ("id", "stereoKnee"), nullptr);
    tree.getChildWithProperty ("id", "stereoRatio").setProperty ("value", 3.0, nullptr);
    ASSERT_NE (qo::getFloatParameter (original.getState(), "stereoKnee")->get(), 0.0f);

    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    original.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));

    EXPECT_FLOAT_EQ (qo::getFloatParameter (original.getState(), "stereoKnee")->get(), 0.0f);
    EXPECT_FLOAT_EQ (qo::getFloatParameter (original.getState(), "stereoRatio")->get(), 3.0f);
}

TEST_F (ProcessorState, UnknownExtraChildIsIgnored)
{
    auto tree = original.getState().copyState();
    juce::ValueTree stranger ("PARAM");
    stranger.setProperty ("id", "notAParameter", nullptr).setProperty ("value", 5.0, nullptr);
    tree.appendChild (stranger, nullptr);
    tree.getChildWithProperty ("id", "outGain").setProperty ("value", 2.0, nullptr);

    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    original.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));

    EXPECT_FLOAT_EQ (qo::getFloatParameter (original.getState(), "outGain")->get(), 2.0f);
}
} // namespace

namespace
{
juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

/** Values that are not finite numbers, as a binary state holds them (doubles) and as a state
    read from XML holds them (the texts the framework reads as such). */
const juce::var nonFiniteValues[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(), "nan", "inf", "-inf", "NaN", "-Infinity" };

class NonFiniteStateValue : public ProcessorState,
                            public ::testing::WithParamInterface<const char*>
{
};

TEST_P (NonFiniteStateValue, RefusesTheWholeStateAndTheOutputStaysFinite)
{
    const juce::String id (GetParam());

    // A state that would change every parameter if it were taken.
    PluginProcessor other;
    const auto valid = other.getState().copyState();
    ASSERT_TRUE (valid.getChildWithProperty ("id", id).isValid());

    for (const auto& value : nonFiniteValues)
    {
        SCOPED_TRACE (value.toString());
        auto tree = valid.createCopy();
        tree.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
        const auto bytes = bytesOf (tree);
        expectUnchangedBy (bytes.getData(), static_cast<int> (bytes.getSize()));
    }

    original.setPlayConfigDetails (2, 2, 48000.0, 256);
    original.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;

    for (int i = 0; i < 256; ++i)
        for (int channel = 0; channel < 2; ++channel)
            block.setSample (channel, i, 0.5f * std::sin (0.1f * static_cast<float> (i + channel)));

    original.processBlock (block, midi);

    EXPECT_TRUE (kelvo::test::allFinite (block, block.getNumSamples())) << id;
}

INSTANTIATE_TEST_SUITE_P (Processor, NonFiniteStateValue, ::testing::ValuesIn (kelvo::test::parameterIds),
                          [] (const ::testing::TestParamInfo<const char*>& id) { return std::string (id.param); });

struct OutOfRangeCase
{
    const char* id;
    double stored;
    float used;
};

std::ostream& operator<< (std::ostream& os, const OutOfRangeCase& c)
{
    return os << c.id << " = " << c.stored;
}

class OutOfRangeStateValue : public ::testing::TestWithParam<OutOfRangeCase>
{
};

TEST_P (OutOfRangeStateValue, IsClampedAndTheNextSaveHoldsTheClampedValue)
{
    const auto& c = GetParam();
    PluginProcessor processor;

    // The parameter already stands where the clamp puts it, as after any earlier use: the
    // framework then sees no change and leaves the tree as it came.
    auto* parameter = processor.getState().getParameter (c.id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.used));

    auto tree = processor.getState().copyState();
    tree.getChildWithProperty ("id", c.id).setProperty ("value", c.stored, nullptr);
    const auto bytes = bytesOf (tree);

    processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), c.used) << c;

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto savedTree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    EXPECT_FLOAT_EQ (static_cast<float> (savedTree.getChildWithProperty ("id", c.id).getProperty ("value")), c.used) << c;
}

INSTANTIATE_TEST_SUITE_P (Processor, OutOfRangeStateValue,
                          ::testing::Values (OutOfRangeCase { "sideWet", 1000.0, 1.0f },
                                             OutOfRangeCase { "stereoThreshold", -1.0e9, -40.0f },
                                             OutOfRangeCase { "midRatio", 1.0e300, 31.0f },
                                             OutOfRangeCase { "stereoAttack", -5.0, 0.1f },
                                             OutOfRangeCase { "outGain", 100.0, 4.0f },
                                             OutOfRangeCase { "oversampling", 7.0, 3.0f },
                                             OutOfRangeCase { "midSideMode", -2.0, 0.0f }));

TEST (Processor, AValueStoredAsNeitherNumberNorTextIsSavedAsTheNumberInUse)
{
    // The framework reads each of these as 0, a step of the knee's range.
    juce::Array<juce::var> elements { 5.0, "x" };
    const juce::var stored[] = { juce::var(), juce::var (juce::MemoryBlock ("ab", 2)), juce::var (elements) };

    for (const auto& value : stored)
    {
        PluginProcessor processor;
        kelvo::test::setParameterValue (processor, "stereoKnee", 3.0f);
        auto tree = processor.getState().copyState();
        tree.getChildWithProperty ("id", "stereoKnee").setProperty ("value", value, nullptr);
        const auto bytes = bytesOf (tree);
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto savedValue = juce::ValueTree::readFromData (saved.getData(), saved.getSize())
                                    .getChildWithProperty ("id", "stereoKnee")
                                    .getProperty ("value");
        EXPECT_TRUE (savedValue.isDouble()) << value.toString();
        EXPECT_EQ (static_cast<double> (savedValue), 0.0) << value.toString();
    }
}

//==============================================================================
/** A child that carries a parameter's id without being a "PARAM" child. The framework binds the
    parameter to it all the same (to the last child with the id, whatever its type), so its value
    must be checked like a "PARAM" child's. */
struct StrayChildCase
{
    const char* description;
    const char* type;
    bool afterAParamChild; // else the state has no "PARAM" child for the id at all
    double value;
    float used; // when taken: the value the parameter then uses

    // A value that is not a finite number refuses the whole state.
    bool refused() const { return ! std::isfinite (value); }
};

std::ostream& operator<< (std::ostream& os, const StrayChildCase& c)
{
    return os << c.description;
}

/** A value of "stereoWet" that no case's stray child leads to. */
constexpr double unusedValue = 0.5;

/** The processor's state with a stray child for "stereoWet" holding the case's value, after a
    "PARAM" child holding `paramChildValue` when the case has one. */
juce::ValueTree stateWithStrayChild (PluginProcessor& processor, const StrayChildCase& c, double paramChildValue)
{
    auto tree = processor.getState().copyState();
    auto paramChild = tree.getChildWithProperty ("id", "stereoWet");

    if (c.afterAParamChild)
        paramChild.setProperty ("value", paramChildValue, nullptr);
    else
        tree.removeChild (paramChild, nullptr);

    juce::ValueTree stray (c.type);
    stray.setProperty ("id", "stereoWet", nullptr).setProperty ("value", c.value, nullptr);
    tree.appendChild (stray, nullptr);
    return tree;
}

class StrayParameterChild : public ProcessorState,
                            public ::testing::WithParamInterface<StrayChildCase>
{
};

TEST_P (StrayParameterChild, IsRefusedOrClampedLikeAParamChild)
{
    const auto& c = GetParam();

    if (c.refused())
    {
        // A state that would change every parameter if it were taken.
        PluginProcessor other;
        const auto bytes = bytesOf (stateWithStrayChild (other, c, unusedValue));
        expectUnchangedBy (bytes.getData(), static_cast<int> (bytes.getSize()));
        return;
    }

    // A "PARAM" child before the stray one holds, in turn, the value the parameter already uses
    // (the framework then sees no change and leaves the tree as it came, so the clamped value
    // has to be written into the stray child before the framework reads it) and a value no case
    // leads to (which the parameter would keep if the stray child were ignored). Without a
    // "PARAM" child an ignored stray child would leave the parameter at its default, 1.
    const auto paramChildValues = c.afterAParamChild ? std::vector<double> { c.used, unusedValue }
                                                     : std::vector<double> { unusedValue };

    for (const auto paramChildValue : paramChildValues)
    {
        SCOPED_TRACE (c.afterAParamChild ? "PARAM child at " + juce::String (paramChildValue) : juce::String ("no PARAM child"));

        // The parameter already stands where the clamp puts it, as after any earlier use.
        PluginProcessor processor;
        kelvo::test::setParameterValue (processor, "stereoWet", c.used);
        const auto bytes = bytesOf (stateWithStrayChild (processor, c, paramChildValue));
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

        EXPECT_FLOAT_EQ (processor.getState().getRawParameterValue ("stereoWet")->load(), c.used) << c;

        const auto saved = stateOf (processor);
        kelvo::test::expectStateHoldsEveryValueInUse (juce::ValueTree::readFromData (saved.getData(), saved.getSize()),
                                                      processor);

        // What was saved reads back as what was used.
        PluginProcessor reopened;
        reopened.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_FLOAT_EQ (reopened.getState().getRawParameterValue ("stereoWet")->load(), c.used) << c;
    }
}

constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P (
    Processor, StrayParameterChild,
    ::testing::Values (StrayChildCase { "NaN in an X child, no PARAM child", "X", false, notANumber, 0.0f },
                       StrayChildCase { "+inf in a lower-case param child", "param", false, infinity, 0.0f },
                       StrayChildCase { "-inf in an X child", "X", false, -infinity, 0.0f },
                       StrayChildCase { "NaN in an X child after a PARAM child", "X", true, notANumber, 0.0f },
                       StrayChildCase { "-5 in an X child, no PARAM child", "X", false, -5.0, 0.0f },
                       StrayChildCase { "1000 in an X child after a PARAM child", "X", true, 1000.0, 1.0f },
                       StrayChildCase { "-5 in a PARAMETER child after a PARAM child", "PARAMETER", true, -5.0, 0.0f }));

//==============================================================================
/** A state in which one parameter's child has lost its value (one flipped bit in the property's
    name is enough), or has no child at all. The framework then gives the parameter its default,
    but writes nothing back when the parameter already stood there. */
struct ValuelessCase
{
    const char* description;
    bool childRemoved; // else only the child's value is
    bool parameterAtDefault;
};

std::ostream& operator<< (std::ostream& os, const ValuelessCase& c)
{
    return os << c.description;
}

class ValuelessParameterChild : public ::testing::TestWithParam<ValuelessCase>
{
};

TEST_P (ValuelessParameterChild, TheNextSaveHoldsTheValueInUseForEveryParameter)
{
    const auto& c = GetParam();
    PluginProcessor processor;
    auto& attack = kelvo::test::parameterOf (processor, "sideAttack");

    if (! c.parameterAtDefault)
        kelvo::test::setParameterValue (processor, "sideAttack", 5.0f);

    auto tree = processor.getState().copyState();
    auto child = tree.getChildWithProperty ("id", "sideAttack");

    if (c.childRemoved)
    {
        tree.removeChild (child, nullptr);
    }
    else
    {
        child.setProperty ("valud", child.getProperty ("value"), nullptr);
        child.removeProperty ("value", nullptr);
    }

    const auto bytes = bytesOf (tree);
    processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

    EXPECT_FLOAT_EQ (attack.convertFrom0to1 (attack.getValue()), attack.convertFrom0to1 (attack.getDefaultValue()));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    kelvo::test::expectStateHoldsEveryValueInUse (juce::ValueTree::readFromData (saved.getData(), saved.getSize()),
                                                  processor);
}

INSTANTIATE_TEST_SUITE_P (
    Processor, ValuelessParameterChild,
    ::testing::Values (ValuelessCase { "value lost, parameter at its default", false, true },
                       ValuelessCase { "value lost, parameter elsewhere", false, false },
                       ValuelessCase { "child missing, parameter at its default", true, true },
                       ValuelessCase { "child missing, parameter elsewhere", true, false }));

TEST_F (ProcessorState, AValueAHostSentAsNaNLeavesTheParameterAndTheSavedStateWhereTheyWere)
{
    // A state holding a NaN would be refused when the project is opened again, and the sound
    // would change with a reloaded project were the saved value another than the one in use.
    auto& ratio = *original.getState().getParameter ("midRatio");
    ratio.setValueNotifyingHost (ratio.convertTo0to1 (4.0f));
    ratio.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (ratio.convertFrom0to1 (ratio.getValue()), 4.0f);

    const auto saved = stateOf (original);
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    EXPECT_FLOAT_EQ (static_cast<float> (tree.getChildWithProperty ("id", "midRatio").getProperty ("value")), 4.0f);

    PluginProcessor restored;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (restored.getState().state.getProperty ("presetName").toString(), juce::String ("My Preset"));
    EXPECT_EQ (valuesOf (restored), valuesOf (original));
}
} // namespace
