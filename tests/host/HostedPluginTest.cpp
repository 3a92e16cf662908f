// Loads the built VST3 and LV2 bundles through the framework's plug-in hosting, the way a DAW
// does, and checks what a host sees: buses, parameters, texts, state and audio.

#include "HostedBundles.h"
#include "MessageLoop.h"
#include "ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using kelvo::test::findHostedParameter;
using kelvo::test::Format;
using kelvo::test::formatName;
using kelvo::test::hostBlock;
using kelvo::test::hostRate;
using kelvo::test::loadBundle;
using kelvo::test::renderThrough;

const auto& expectedIds = kelvo::test::parameterIds;

const char* const expectedNames[] = {
    "Input Gain", "Curve", "Mode", "Process", "OverSampling", "OverSampling", "Threshold", "Ratio", "Knee", "Attack",
    "Release", "Makeup", "Wet", "Auto MakeUp", "Sidechain", "Mid - Threshold", "Mid - Ratio", "Mid - Knee",
    "Mid - Attack", "Mid - Release", "Mid - Makeup", "Mid - Wet", "Mid - Auto MakeUp", "Mid - Sidechain",
    "Side - Threshold", "Side - Ratio", "Side - Knee", "Side - Attack", "Side - Release", "Side - Makeup",
    "Side - Wet", "Side - Auto MakeUp", "Side - Sidechain", "Output Gain"
};

constexpr int numParameters = 34;

/** A generated stereo test signal: two detuned sines with a little noise, different per channel. */
juce::AudioBuffer<float> makeSignal (int numSamples, float amplitude)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    juce::Random random (42);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (hostRate);
        const auto noise = 0.05f * (random.nextFloat() - 0.5f);
        signal.setSample (0, i, amplitude * (std::sin (juce::MathConstants<float>::twoPi * 440.0f * t) + noise));
        signal.setSample (1, i, amplitude * (std::sin (juce::MathConstants<float>::twoPi * 613.0f * t) - noise));
    }

    return signal;
}

/** The latency juce::dsp::Oversampling reports for two channels, half-band polyphase IIR
    filters at maximum quality and integer latency, at 2^exponent times the rate. */
int frameworkOversamplerLatency (int exponent)
{
    using Oversampler = juce::dsp::Oversampling<float>;
    Oversampler oversampler (2, static_cast<size_t> (exponent), Oversampler::filterHalfBandPolyphaseIIR, true, true);
    oversampler.initProcessing (static_cast<size_t> (hostBlock));
    return juce::roundToInt (oversampler.getLatencyInSamples());
}

class HostedPlugin : public kelvo::test::HostedPluginTest
{
protected:
    /** Processes silent blocks and runs the message loop until the host reports `expected` as
        the plug-in's latency, or a generous time has passed; returns what the host reports. The
        plug-in learns a parameter change with the next block and reports a new latency from a
        timer on its message thread; an LV2 host reads it from the latency port after a block. */
    int latencyOnceReported (int expected)
    {
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 10000;

        for (;;)
        {
            processOneSilentBlock();
            kelvo::test::runMessageLoopFor (5);

            if (instance().getLatencySamples() == expected || juce::Time::getMillisecondCounter() > giveUpAt)
                return instance().getLatencySamples();
        }
    }
};

TEST_P (HostedPlugin, HasOneStereoInputAndOneStereoOutputBus)
{
    EXPECT_EQ (instance().getBusCount (true), 1);
    EXPECT_EQ (instance().getBusCount (false), 1);
    EXPECT_EQ (instance().getBus (true, 0)->getNumberOfChannels(), 2);
    EXPECT_EQ (instance().getBus (false, 0)->getNumberOfChannels(), 2);
    EXPECT_EQ (instance().getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance().getTotalNumOutputChannels(), 2);
    EXPECT_EQ (instance().getName(), juce::String ("Kelvo Voro"));
}

TEST_P (HostedPlugin, PublishesEveryParameterUnderItsIdWithItsName)
{
    const auto& parameters = instance().getParameters();

    for (int i = 0; i < numParameters; ++i)
    {
        if (auto* found = findHostedParameter (instance(), GetParam(), expectedIds[i]))
        {
            EXPECT_EQ (found->getName (100), juce::String (expectedNames[i])) << expectedIds[i];
        }
    }

    // A format may add its own bypass switch, nothing else.
    EXPECT_EQ (parameters.size(), numParameters + 1);
    EXPECT_TRUE (parameters.contains (instance().getBypassParameter()));
}

TEST_P (HostedPlugin, ChoiceParametersShowTheirItemsAtTheRightValues)
{
    const std::pair<const char*, juce::StringArray> choices[] = {
        { "curve", { "Lin", "Log" } },
        { "oversampling", { "Off", "2x", "4x", "8x" } },
        { "OverSampling", { "Off", "2x", "4x", "8x" } },
        { "midSideMode", { "Off", "On" } },
        { "sideAutoGain", { "Off", "On" } },
    };

    for (const auto& [id, items] : choices)
    {
        auto& choice = parameter (id);

        for (int item = 0; item < items.size(); ++item)
        {
            const auto normalised = static_cast<float> (item) / static_cast<float> (items.size() - 1);
            EXPECT_EQ (choice.getText (normalised, 100), items[item]) << id << " item " << item;
        }
    }
}

TEST_P (HostedPlugin, RestoresAStateSavedThroughTheHostInterface)
{
    prepare();
    const std::pair<const char*, float> changes[] = { { "inGain", 0.25f },      { "curve", 0.0f },
                                                      { "midSideMode", 1.0f }, { "oversampling", 2.0f / 3.0f },
                                                      { "stereoRatio", 0.8f }, { "midRatio", 0.3f },
                                                      { "sideWet", 0.5f },     { "outGain", 0.75f } };

    for (auto [id, normalised] : changes)
        parameter (id).setValueNotifyingHost (normalised);

    processOneSilentBlock();
    juce::MemoryBlock saved;
    instance().getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto other = loadBundle (GetParam());
    ASSERT_NE (other.instance, nullptr);
    other.instance->setPlayConfigDetails (2, 2, hostRate, hostBlock);
    other.instance->prepareToPlay (hostRate, hostBlock);
    other.instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    juce::AudioBuffer<float> silence (2, hostBlock);
    juce::MidiBuffer midi;
    silence.clear();
    other.instance->processBlock (silence, midi);

    for (auto [id, normalised] : changes)
    {
        if (auto* restored = findHostedParameter (*other.instance, GetParam(), id))
        {
            EXPECT_NEAR (restored->getValue(), normalised, 0.01f) << id;
        }
    }

    other.instance->releaseResources();
}

TEST_P (HostedPlugin, PassesAudioThroughUnchangedAtDefaultSettings)
{
    prepare();
    const auto input = makeSignal (6000, 0.5f);

    for (const auto& sizes : { std::vector<int> { hostBlock }, std::vector<int> { 1, 7, 64, 100 },
                               std::vector<int> { 333, 512, 13 } })
    {
        const auto output = renderThrough (instance(), input, sizes);
        ASSERT_EQ (output.getNumSamples(), input.getNumSamples());
        ASSERT_EQ (output.getNumChannels(), 2);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i))
                    << "channel " << channel << " sample " << i << " block sizes starting " << sizes.front();
    }
}

TEST_P (HostedPlugin, CompressesBySteadyStateReductionOfTheStaticCurve)
{
    prepare();

    const std::pair<const char*, float> settings[] = { { "stereoThreshold", -20.0f }, { "stereoRatio", 4.0f },
                                                       { "stereoKnee", 0.0f },        { "stereoAttack", 1.0f },
                                                       { "stereoRelease", 50.0f },    { "curve", 1.0f } };

    for (auto [id, value] : settings)
        setReal (id, value);

    // The detector reads every sample, so the signal keeps a constant instantaneous level after
    // the side chain's 20 Hz high-pass: a square at a quarter of the rate, +a, +a, -a, -a, with
    // a at -10 dBFS, 10 dB over the threshold, which ratio 4 turns into 7.5 dB of reduction.
    const auto amplitude = juce::Decibels::decibelsToGain (-10.0f);
    const auto numSamples = static_cast<int> (hostRate);
    juce::AudioBuffer<float> input (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i, (i % 4) < 2 ? amplitude : -amplitude);

    const auto output = renderThrough (instance(), input, { hostBlock });

    for (int channel = 0; channel < 2; ++channel)
    {
        double sum = 0.0;

        for (int i = numSamples / 2; i < numSamples; ++i)
            sum += std::abs (output.getSample (channel, i));

        const auto level = sum / (numSamples - numSamples / 2);
        const auto gainDb = juce::Decibels::gainToDecibels (level / static_cast<double> (amplitude));
        EXPECT_NEAR (gainDb, -7.5, 0.3) << "channel " << channel;
    }
}

TEST_P (HostedPlugin, ReportsTheOversamplersLatencyForEachFactor)
{
    prepare();
    int previous = 0;

    for (int choice = 0; choice < 4; ++choice)
    {
        const auto expected = choice == 0 ? 0 : frameworkOversamplerLatency (choice);
        setReal ("oversampling", static_cast<float> (choice));
        const auto latency = latencyOnceReported (expected);

        EXPECT_EQ (latency, expected) << "oversampling item " << choice;

        // Higher factors add filter stages, but the whole-sample latency need not grow with each:
        // the framework rounds the stages' fractional delay up to a whole sample through a
        // fractional delay line of at least 0.618 samples, and at maximum quality 4x (4.43
        // samples of filter delay) and 8x (4.95) both come to 6.
        if (choice > 0)
        {
            EXPECT_GT (latency, 0) << "oversampling item " << choice;
            EXPECT_GE (latency, previous) << "oversampling item " << choice;
        }

        previous = latency;
    }

    // Back to "Off", the host hears that the delay is gone.
    setReal ("oversampling", 0.0f);
    EXPECT_EQ (latencyOnceReported (0), 0);
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPlugin, ::testing::Values (Format::vst3, Format::lv2), formatName);

class HostedVst3 : public HostedPlugin
{
};

TEST_P (HostedVst3, ListsTheParametersInLayoutOrder)
{
    const auto& parameters = instance().getParameters();
    ASSERT_GE (parameters.size(), numParameters);

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (parameters[i], findHostedParameter (instance(), Format::vst3, expectedIds[i])) << "position " << i;
}

TEST_P (HostedVst3, ShowsTheConvertersTexts)
{
    // LV2 has no way for a plug-in to format its own values, so only VST3 hosts show these.
    struct Probe
    {
        const char* id;
        float normalised;
        const char* text;
    };

    auto normalisedOf = [] (float start, float end, float skew, float value)
    { return juce::NormalisableRange<float> (start, end, 0.0f, skew).convertTo0to1 (value); };

    const Probe probes[] = {
        { "inGain", normalisedOf (0.0f, 4.0f, 0.5f, 0.5f), "-6.0 dB" },
        { "outGain", 1.0f, "12.0 dB" },
        { "stereoRatio", normalisedOf (1.0f, 31.0f, 0.5757166f, 4.0f), "1:4.0" },
        { "stereoRatio", 1.0f, "Limiter" },
        { "midRatio", normalisedOf (1.0f, 31.0f, 0.5757166f, 20.0f), "1:20" },
        { "stereoAttack", normalisedOf (0.1f, 1000.0f, 0.2312314f, 10.0f), "10.0 ms" },
        { "sideMakeUp", 1.0f, "30.0 dB" },
        { "sideWet", 0.5f, "50.0 %" },
        { "stereoSidechain", normalisedOf (20.0f, 350.0f, 1.143551f, 200.0f), "200.0 Hz" },
        { "stereoThreshold", normalisedOf (-40.0f, 0.0f, 1.0f, -12.5f), "-12.50" },
        { "stereoKnee", normalisedOf (0.0f, 9.0f, 1.0f, 4.5f), "4.50" },
    };

    for (const auto& probe : probes)
        EXPECT_EQ (parameter (probe.id).getText (probe.normalised, 100), juce::String (probe.text)) << probe.id;
}

TEST_P (HostedVst3, ShowsThePluginsVersion)
{
    EXPECT_EQ (instance().getPluginDescription().version, juce::String (KELVO_PLUGIN_VERSION));
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedVst3, ::testing::Values (Format::vst3), formatName);
} // namespace

namespace
{
TEST (Lv2Bundle, DescribesTheParametersInLayoutOrder)
{
    // LV2 has no parameter index: hosts that keep the description's order show this one.
    const auto description = kelvo::test::lv2BundleDescription();
    ASSERT_TRUE (description.isNotEmpty());

    int previous = -1;

    for (const auto* id : expectedIds)
    {
        const auto position = description.indexOf (juce::String ("\nplug:") + id + "\n");
        ASSERT_GE (position, 0) << id;
        EXPECT_GT (position, previous) << id;
        previous = position;
    }
}

TEST (Lv2Bundle, DescribesThePluginsVersionAndNoEmptyMailbox)
{
    const auto description = kelvo::test::lv2BundleDescription();
    ASSERT_TRUE (description.isNotEmpty());

    // LV2 versions are minor.micro; the major number is part of the plug-in's URI.
    const auto version = juce::StringArray::fromTokens (KELVO_PLUGIN_VERSION, ".", "");
    ASSERT_EQ (version.size(), 3);
    EXPECT_TRUE (description.contains ("lv2:minorVersion " + version[1] + " ;"));
    EXPECT_TRUE (description.contains ("lv2:microVersion " + version[2] + " ;"));
    EXPECT_TRUE (description.contains ("doap:revision \"" + juce::String (KELVO_PLUGIN_VERSION) + "\""));

    // An empty "<>" names the description file itself to an RDF reader.
    EXPECT_FALSE (description.contains ("<>"));
    EXPECT_FALSE (description.contains ("foaf:mbox")) << "the plug-in publishes no e-mail address";
}
} // namespace
