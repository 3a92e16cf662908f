// Hostile states and parameter values through the built bundles, as a host hands them over from
// a damaged or foreign project: the plug-in refuses them whole, keeps its state byte for byte,
// and neither crashes nor lets a non-finite number reach its output. A state it takes reaches
// the host's own parameters.

#include "HostedBundles.h"
#include "ParameterIds.h"

#include "engine/PluginProcessor.h"
#include "realtime/HostSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace
{
using kelvo::test::Format;

using kelvo::test::pluginStateWith;

juce::MemoryBlock pluginStateWith (const juce::String& id, const juce::var& value)
{
    return pluginStateWith (std::map<juce::String, juce::var> { { id, value } });
}

/** What a state written by pluginStateWith holds for a parameter, in the plug-in's own units. */
float valueInPluginState (const juce::MemoryBlock& pluginState, const juce::String& id)
{
    const auto state = juce::ValueTree::readFromData (pluginState.getData(), pluginState.getSize());
    return static_cast<float> (state.getChildWithProperty ("id", id).getProperty ("value"));
}

/** The VST3 wrapper's own data, as it stores it after the plug-in's state. */
juce::MemoryBlock privateData()
{
    juce::MemoryOutputStream stream;
    juce::ValueTree ("JUCEPrivateData").setProperty ("Bypass", false, nullptr).writeToStream (stream);
    return stream.getMemoryBlock();
}

juce::uint64 privateDataSize()
{
    return privateData().getSize();
}

/** The VST3 wrapper's trailer after the plug-in's state: 8 zero bytes, the wrapper's own data,
    that data's size and a marker. `claimedSize` is what the size field says. */
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& pluginState, juce::uint64 claimedSize)
{
    juce::MemoryOutputStream stream;
    stream << pluginState;
    stream.writeInt64 (0);
    stream << privateData();
    stream.writeInt64 (static_cast<juce::int64> (claimedSize));
    stream << "JUCEPrivateData";
    return stream.getMemoryBlock();
}

class HostedState : public kelvo::test::HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        prepare();

        // Away from the defaults, so that a state that got through would show.
        for (const auto* id : { "stereoRatio", "midWet", "sideThreshold", "inGain", "curve", "oversampling" })
            parameter (id).setValueNotifyingHost (0.3f);

        processOneSilentBlock();
    }

    juce::MemoryBlock hostState()
    {
        juce::MemoryBlock state;
        instance().getStateInformation (state);
        return state;
    }

    /** A host's saved state for this format, holding `pluginState` as the plug-in's part. An LV2
        host keeps it as text ("<byte count>.<base64>") inside its own description of the plug-in;
        `stateText` replaces that text when given. */
    juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& pluginState, const juce::String& stateText = {})
    {
        if (GetParam() == Format::vst3)
        {
            juce::XmlElement xml ("VST3PluginState");
            xml.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
            juce::MemoryBlock state;
            juce::AudioProcessor::copyXmlToBinary (xml, state);
            return state;
        }

        return kelvo::test::withPluginStateText (GetParam(), hostState(),
                                                 stateText.isNotEmpty() ? stateText : pluginState.toBase64Encoding());
    }

    void restore (const juce::MemoryBlock& state)
    {
        instance().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    /** Restores the state and expects the plug-in to refuse it: its own state unchanged. */
    void expectRefused (const juce::MemoryBlock& state, const juce::String& what)
    {
        const auto before = hostState();
        restore (state);
        EXPECT_EQ (hostState(), before) << what;
    }

    /** Restores a state that differs from the current one only where `pluginStateWith` moves it,
        and expects it to be taken: the way the hostile states are built does reach the plug-in. */
    void expectAccepted (const juce::MemoryBlock& state, const juce::String& what)
    {
        const auto before = hostState();
        restore (state);
        EXPECT_NE (hostState(), before) << what << " was not taken, so refusing its hostile copies proves nothing";
    }

    bool outputIsFinite()
    {
        juce::AudioBuffer<float> block (2, kelvo::test::hostBlock);
        juce::MidiBuffer midi;

        for (int n = 0; n < 20; ++n)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (channel, i, 0.5f * std::sin (0.05f * static_cast<float> (i + 7 * channel)));

            instance().processBlock (block, midi);

            if (! kelvo::test::allFinite (block, block.getNumSamples()))
                return false;
        }

        return true;
    }
};

TEST_P (HostedState, RefusesAStateHoldingANonFiniteValueForAnyParameter)
{
    const double nonFinite[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity() };

    for (const auto* id : kelvo::test::parameterIds)
        for (auto value : nonFinite)
            expectRefused (hostStateHolding (pluginStateWith (id, value)), juce::String (id) + " = " + juce::String (value));

    EXPECT_TRUE (outputIsFinite());
    expectAccepted (hostStateHolding (pluginStateWith ("sideWet", 0.5)), "a state with sideWet = 0.5");
}

TEST_P (HostedState, ANonNumberSentAsAParameterValueNeverReachesTheOutput)
{
    // The choice and the switch stand where a NaN, read as the first item or as off, would move
    // them ("Lin", automatic make-up off).
    const char* const ids[] = { "inGain",       "stereoThreshold", "stereoRatio", "stereoAttack",
                                "stereoMakeUp", "curve",           "stereoAutoGain", "outGain" };

    // The same blocks through two fresh instances set up alike; one of them is sent a NaN for
    // each parameter in turn, for a few blocks, and then its sane value again.
    const auto render = [&] (bool sendNaN)
    {
        auto loaded = kelvo::test::loadBundle (GetParam());
        auto& hosted = *loaded.instance;
        hosted.setPlayConfigDetails (2, 2, kelvo::test::hostRate, kelvo::test::hostBlock);
        hosted.prepareToPlay (kelvo::test::hostRate, kelvo::test::hostBlock);

        for (const auto* id : { "stereoThreshold", "stereoRatio", "stereoAttack" })
            kelvo::test::findHostedParameter (hosted, GetParam(), id)->setValueNotifyingHost (0.3f);

        kelvo::test::findHostedParameter (hosted, GetParam(), "stereoAutoGain")->setValueNotifyingHost (1.0f);

        juce::AudioBuffer<float> output (2, 0);
        juce::AudioBuffer<float> block (2, kelvo::test::hostBlock);
        juce::MidiBuffer midi;
        int position = 0;

        const auto processBlocks = [&] (int count)
        {
            for (int n = 0; n < count; ++n)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < block.getNumSamples(); ++i)
                        block.setSample (channel, i, 0.5f * std::sin (0.05f * static_cast<float> (position + i + 7 * channel)));

                hosted.processBlock (block, midi);
                output.setSize (2, position + block.getNumSamples(), true);

                for (int channel = 0; channel < 2; ++channel)
                    output.copyFrom (channel, position, block, channel, 0, block.getNumSamples());

                position += block.getNumSamples();
            }
        };

        processBlocks (4);

        for (const auto* id : ids)
        {
            auto& parameter = *kelvo::test::findHostedParameter (hosted, GetParam(), id);
            const auto sane = parameter.getValue();

            if (sendNaN)
                parameter.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

            processBlocks (3);
            parameter.setValueNotifyingHost (sane);
            processBlocks (2);
        }

        hosted.releaseResources();
        return output;
    };

    const auto withNaN = render (true);
    const auto without = render (false);
    ASSERT_EQ (withNaN.getNumSamples(), without.getNumSamples());

    // Every parameter kept its value, so nothing changes at all.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < withNaN.getNumSamples(); ++i)
            ASSERT_EQ (withNaN.getSample (channel, i), without.getSample (channel, i)) << "sample " << i;
}

TEST_P (HostedState, TellsTheHostEveryValueARestoredStateChanges)
{
    // The host hears of the values only from the plug-in: an LV2 host through the patch:Set
    // messages on the plug-in's output port, in real units. The values are on each parameter's
    // step; the fixture moved some of the others away from their defaults, which this state puts
    // back.
    const auto restored = pluginStateWith ({ { "stereoRatio", 8.0 }, { "stereoThreshold", -18.5 }, { "midAttack", 12.3 },
                                             { "sideRelease", 640.0 }, { "inGain", 2.0 },
                                             { "midSideMode", true }, { "oversampling", 2 }, { "sideWet", 0.25 } });
    restore (hostStateHolding (restored));
    processOneSilentBlock();

    PluginProcessor reference;

    for (const auto* id : kelvo::test::parameterIds)
    {
        const auto& range = reference.getState().getParameter (id)->getNormalisableRange();
        EXPECT_NEAR (kelvo::test::hostedValueInPluginUnits (GetParam(), id, parameter (id)), valueInPluginState (restored, id),
                     1.0e-4f * (range.end - range.start)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedState, ::testing::Values (Format::vst3, Format::lv2), kelvo::test::formatName);

//==============================================================================
class HostedVst3State : public HostedState
{
};

TEST_P (HostedVst3State, RefusesAStateWhosePrivateDataSizeDoesNotFit)
{
    const auto pluginState = pluginStateWith ("sideWet", 0.5);
    const auto total = static_cast<juce::uint64> (withPrivateData (pluginState, 0).getSize());
    const juce::uint64 lies[] = { privateDataSize() + 1 + pluginState.getSize(), total, juce::uint64 { 1 } << 32,
                                  std::numeric_limits<juce::uint64>::max() / 2, std::numeric_limits<juce::uint64>::max() };

    for (auto claimed : lies)
        expectRefused (hostStateHolding (withPrivateData (pluginState, claimed)), "private data size " + juce::String (claimed));

    expectAccepted (hostStateHolding (withPrivateData (pluginState, privateDataSize())), "the true private data size");
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedVst3State, ::testing::Values (Format::vst3), kelvo::test::formatName);

class HostedLv2State : public HostedState
{
};

TEST_P (HostedLv2State, RefusesAStateWhoseSizePrefixTheTextCannotHold)
{
    const auto pluginState = pluginStateWith ("sideWet", 0.5);
    const auto digits = pluginState.toBase64Encoding().fromFirstOccurrenceOf (".", false, false);
    const auto size = static_cast<juce::int64> (pluginState.getSize());

    for (const auto& prefix : { juce::String ("4294967295"), juce::String ("99999999999999999999"), juce::String ("-1"),
                                       juce::String (size + 1000), juce::String ("1e9"), juce::String() })
        expectRefused (hostStateHolding (pluginState, prefix + "." + digits), "size prefix \"" + prefix + ".\"");

    expectAccepted (hostStateHolding (pluginState, juce::String (size) + "." + digits), "the true size prefix");
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedLv2State, ::testing::Values (Format::lv2), kelvo::test::formatName);
} // namespace
