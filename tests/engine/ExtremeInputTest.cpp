// What the road does with input no musician plays: bursts of non-finite or absurdly loud
// samples, every host rate at every oversampling factor, a factor changed while audio runs, and
// parameter values that are not numbers.

#include "MessageLoop.h"
#include "ParameterChange.h"
#include "ParameterIds.h"
#include "ProcessorHarness.h"
#include "realtime/HostSimulation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
using kelvo::test::allFinite;
using kelvo::test::expectIdentical;
using kelvo::test::makeSignal;
using kelvo::test::ProcessorHarness;
using kelvo::test::toDecibels;

const char* const factorNames[] = { "Off", "2x", "4x", "8x" };

/** A -10 dBFS sine at `frequency` Hz for a given rate, a quarter period later on the right:
    mid and side are then both 3 dB below it. */
juce::AudioBuffer<float> tone (int numSamples, double rate, double frequency = 1000.0)
{
    const auto amplitude = static_cast<float> (juce::Decibels::decibelsToGain (-10.0));
    return makeSignal (numSamples, [=] (int channel, int i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * frequency * i / rate
                           + channel * juce::MathConstants<double>::halfPi;
        return amplitude * static_cast<float> (std::sin (phase));
    });
}

/** The compressor setting these tests use, in every section: the tone 10 dB over the threshold
    at ratio 4. */
void compressTheTone (ProcessorHarness& harness, int oversampling, int curve = 1)
{
    for (const juce::String section : { "stereo", "mid", "side" })
    {
        harness.set (section + "Threshold", -20.0f);
        harness.set (section + "Ratio", 4.0f);
        harness.set (section + "Knee", 0.0f);
        harness.set (section + "Attack", 1.0f);
        harness.set (section + "Release", 100.0f);
    }

    harness.set ("curve", static_cast<float> (curve));
    harness.set ("oversampling", static_cast<float> (oversampling));
    harness.prepare();
}

double rmsDecibels (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    return toDecibels (buffer.getRMSLevel (0, start, length));
}

//==============================================================================
struct BurstCase
{
    const char* description;
    float value;
    int oversampling;
    int curve;
};

std::ostream& operator<< (std::ostream& os, const BurstCase& c)
{
    return os << c.description << " at " << factorNames[c.oversampling] << (c.curve == 0 ? ", Lin" : ", Log");
}

class BadAudioBurst : public ::testing::TestWithParam<BurstCase>
{
};

TEST_P (BadAudioBurst, LeavesTheOutputFiniteAndRecoversWithinASecond)
{
    const auto& c = GetParam();
    ProcessorHarness harness;
    compressTheTone (harness, c.oversampling, c.curve);

    const auto rate = static_cast<int> (harness.sampleRate);
    const auto burstStart = rate;
    const auto burstLength = rate / 100;
    const auto recovered = burstStart + burstLength + rate;
    auto signal = tone (recovered + rate / 2, harness.sampleRate);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = burstStart; i < burstStart + burstLength; ++i)
            signal.setSample (channel, i, c.value);

    harness.render (signal);

    ASSERT_TRUE (allFinite (signal, signal.getNumSamples())) << c;

    // The steady level just before the burst, and the level from one second after it on, in
    // windows of 20 ms.
    const auto window = rate / 50;
    const auto steady = rmsDecibels (signal, burstStart - 10 * window, 10 * window);

    for (int start = recovered; start + window <= signal.getNumSamples(); start += window)
        EXPECT_NEAR (rmsDecibels (signal, start, window), steady, 1.0)
            << c << ", " << 1000 * (start - burstStart - burstLength) / rate << " ms after the burst";
}

std::vector<BurstCase> burstCases()
{
    const std::pair<const char*, float> values[] = { { "NaN", std::numeric_limits<float>::quiet_NaN() },
                                                     { "+inf", std::numeric_limits<float>::infinity() },
                                                     { "-inf", -std::numeric_limits<float>::infinity() },
                                                     { "1e30", 1.0e30f },
                                                     { "FLT_MAX", FLT_MAX } };
    std::vector<BurstCase> cases;

    for (const auto& [description, value] : values)
        for (int oversampling = 0; oversampling < 4; ++oversampling)
            for (int curve : { 0, 1 })
                cases.push_back ({ description, value, oversampling, curve });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (Road, BadAudioBurst, ::testing::ValuesIn (burstCases()));

//==============================================================================
/** The reduction, in dB, that the tone gets in its steady state at a host rate and factor. */
double steadyReduction (double rate, int oversampling)
{
    ProcessorHarness harness (rate, 512);
    compressTheTone (harness, oversampling);

    const auto numSamples = static_cast<int> (rate);
    const auto input = tone (numSamples, rate);
    auto output = input;
    harness.render (output);

    EXPECT_TRUE (allFinite (output, output.getNumSamples())) << rate << " Hz at " << factorNames[oversampling];

    // The last 100 ms, well after the attack has settled.
    const auto window = numSamples / 10;
    const auto start = numSamples - window;
    return rmsDecibels (output, start, window) - rmsDecibels (input, start, window);
}

class HostRate : public ::testing::TestWithParam<double>
{
};

TEST_P (HostRate, CompressesAsAt48kHzAtEveryFactor)
{
    for (int oversampling = 0; oversampling < 4; ++oversampling)
    {
        const auto expected = steadyReduction (48000.0, oversampling);
        ASSERT_LT (expected, -3.0) << "the tone is not compressed at 48 kHz";
        EXPECT_NEAR (steadyReduction (GetParam(), oversampling), expected, 0.3)
            << GetParam() << " Hz at " << factorNames[oversampling];
    }
}

INSTANTIATE_TEST_SUITE_P (Road, HostRate,
                          ::testing::Values (22050.0, 44100.0, 96000.0, 192000.0, 352800.0, 384000.0),
                          [] (const ::testing::TestParamInfo<double>& rate)
                          { return std::to_string (static_cast<int> (rate.param)) + "Hz"; });

//==============================================================================
struct FactorChange
{
    int from, to;
};

std::ostream& operator<< (std::ostream& os, const FactorChange& c)
{
    return os << factorNames[c.from] << " to " << factorNames[c.to];
}

class OversamplingSwitch : public ::testing::TestWithParam<FactorChange>
{
};

TEST_P (OversamplingSwitch, KeepsTheOutputContinuousAndSettlesAsIfStartedThere)
{
    const auto& c = GetParam();
    constexpr int block = 256;
    constexpr int switchAt = 48000;
    constexpr int numSamples = 2 * switchAt;

    const auto input = tone (numSamples, 48000.0);

    ProcessorHarness switched (48000.0, block);
    compressTheTone (switched, c.from);
    auto output = input;
    auto firstHalf = juce::AudioBuffer<float> (output.getArrayOfWritePointers(), 2, 0, switchAt);
    switched.render (firstHalf);
    switched.set ("oversampling", static_cast<float> (c.to));
    auto secondHalf = juce::AudioBuffer<float> (output.getArrayOfWritePointers(), 2, switchAt, numSamples - switchAt);
    switched.render (secondHalf);

    ProcessorHarness reference (48000.0, block);
    compressTheTone (reference, c.to);
    auto settled = input;
    reference.render (settled);

    ASSERT_TRUE (allFinite (output, output.getNumSamples())) << c;

    // Before the switch the output is steady: its largest value and largest step are the
    // signal's own. Around the switch neither may grow beyond them.
    float ownPeak = 0.0f, ownStep = 0.0f;

    for (int i = switchAt / 2; i < switchAt; ++i)
    {
        ownPeak = std::max (ownPeak, std::abs (output.getSample (0, i)));
        ownStep = std::max (ownStep, std::abs (output.getSample (0, i) - output.getSample (0, i - 1)));
    }

    for (int i = switchAt; i < switchAt + 4800; ++i)
    {
        ASSERT_LE (std::abs (output.getSample (0, i)), ownPeak * 1.05f) << c << ", sample " << i - switchAt << " after the switch";
        ASSERT_LE (std::abs (output.getSample (0, i) - output.getSample (0, i - 1)), ownStep * 1.1f)
            << c << ", sample " << i - switchAt << " after the switch";
    }

    // Half a second later it has the gain of a run that started at the new factor.
    const auto window = 4800;
    const auto start = numSamples - window;
    EXPECT_NEAR (rmsDecibels (output, start, window), rmsDecibels (settled, start, window), 0.05) << c;
}

INSTANTIATE_TEST_SUITE_P (Road, OversamplingSwitch,
                          ::testing::Values (FactorChange { 0, 3 }, FactorChange { 3, 0 }, FactorChange { 1, 2 },
                                             FactorChange { 2, 3 }, FactorChange { 3, 1 }));

//==============================================================================
/** When a host's NaN arrives: right after prepareToPlay, before the road has processed a block,
    or after two blocks. */
enum class NaNArrives
{
    never,
    beforeTheFirstBlock,
    afterTwoBlocks
};

/** How it arrives: through setValueNotifyingHost, as every wrapper passes a host's value on, or
    through a bare setValue. */
enum class NaNSent
{
    notifyingHost,
    bareSetValue
};

const char* describe (NaNArrives arrives)
{
    return arrives == NaNArrives::beforeTheFirstBlock ? "before the first block" : "after two blocks";
}

struct Rendered
{
    juce::AudioBuffer<float> output;
    int latency; // what the host was told after the NaN (by the message thread's timer, when waited for)
    float gainReductionDb;

    // What the parameter and the parameter tree hold after the NaN, before the sane value is
    // sent again.
    float normalisedValue;
    float treeValue;
};

/** The tone through a processor set up by `setUp`, with a NaN sent to `id` (unless it never
    arrives) and the parameter's own value sent again three blocks after the second. */
Rendered renderWithNaN (const juce::String& id, const std::function<void (ProcessorHarness&)>& setUp,
                        NaNArrives arrives, NaNSent sent = NaNSent::notifyingHost, bool waitForLatency = false)
{
    constexpr int block = 512;
    ProcessorHarness harness;
    setUp (harness);
    harness.prepare();

    auto& parameter = kelvo::test::parameterOf (harness.processor, id);
    const auto sane = parameter.getValue();

    const auto sendNaN = [&]
    {
        constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

        if (sent == NaNSent::notifyingHost)
            parameter.setValueNotifyingHost (notANumber);
        else
            static_cast<juce::AudioProcessorParameter&> (parameter).setValue (notANumber);
    };

    Rendered rendered { tone (8 * block, harness.sampleRate), 0, 0.0f, 0.0f, 0.0f };
    const auto blocks = [&] (int first, int count)
    {
        juce::AudioBuffer<float> part (rendered.output.getArrayOfWritePointers(), 2, first * block, count * block);
        harness.render (part);
    };

    if (arrives == NaNArrives::beforeTheFirstBlock)
        sendNaN();

    blocks (0, 2);

    if (arrives == NaNArrives::afterTwoBlocks)
        sendNaN();

    blocks (2, 3);

    // The latency is reported by a timer on the message thread, and only when it differs from
    // what the host was last told. A latency that no factor has, put in its place, makes the
    // next report certain: once it is gone, the timer has looked at the choice after the NaN.
    if (waitForLatency)
    {
        constexpr int noFactorsLatency = -1;
        harness.processor.setLatencySamples (noFactorsLatency);
        const auto reported = [&] { return harness.processor.getLatencySamples() != noFactorsLatency; };
        EXPECT_TRUE (kelvo::test::runMessageLoopUntil (reported)) << "no latency report";
    }

    rendered.latency = harness.processor.getLatencySamples();
    rendered.gainReductionDb = harness.processor.gainReductionDb.get();
    rendered.normalisedValue = parameter.getValue();
    rendered.treeValue = harness.processor.getState().getRawParameterValue (id)->load();

    parameter.setValueNotifyingHost (sane);
    blocks (5, 3);
    return rendered;
}

class NonNumberParameterValue : public ::testing::TestWithParam<const char*>
{
};

TEST_P (NonNumberParameterValue, LeavesTheParameterWhereItWasAndNeverReachesTheRoad)
{
    // A host may send a NaN as a parameter's normalised value.
    const juce::String id (GetParam());
    const auto setUp = [&] (ProcessorHarness& harness)
    {
        compressTheTone (harness, 1);
        harness.set ("midSideMode", id.startsWith ("stereo") ? 0.0f : 1.0f);
    };

    const auto without = renderWithNaN (id, setUp, NaNArrives::never);

    for (auto arrives : { NaNArrives::beforeTheFirstBlock, NaNArrives::afterTwoBlocks })
    {
        for (auto sent : { NaNSent::notifyingHost, NaNSent::bareSetValue })
        {
            SCOPED_TRACE (juce::String (describe (arrives))
                          + (sent == NaNSent::notifyingHost ? ", through setValueNotifyingHost" : ", through setValue"));
            const auto withNaN = renderWithNaN (id, setUp, arrives, sent);

            ASSERT_TRUE (allFinite (withNaN.output, withNaN.output.getNumSamples())) << id;

            // The parameter and the tree keep the value they had, so nothing changes at all.
            EXPECT_EQ (withNaN.normalisedValue, without.normalisedValue) << id;
            EXPECT_EQ (withNaN.treeValue, without.treeValue) << id;
            expectIdentical (withNaN.output, without.output, id.toRawUTF8());
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Road, NonNumberParameterValue,
    ::testing::ValuesIn (kelvo::test::floatParameterIds),
    [] (const ::testing::TestParamInfo<const char*>& id) { return std::string (id.param); });

//==============================================================================
/** A choice or a switch set to a value that a NaN, read as the first item or as off, would
    change: the choice or switch must stay where it was. */
struct SwitchCase
{
    const char* id;
    float value;
    bool midSide;
};

std::ostream& operator<< (std::ostream& os, const SwitchCase& c)
{
    return os << c.id << " = " << c.value << (c.midSide ? " in mid/side" : " in stereo");
}

class NonNumberChoiceOrSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (NonNumberChoiceOrSwitch, KeepsTheLastValueItsLatencyAndItsSound)
{
    const auto& c = GetParam();
    const auto setUp = [&] (ProcessorHarness& harness)
    {
        compressTheTone (harness, 1);

        // Side and mid compress differently, so that the shown gain reduction tells them apart.
        harness.set ("sideThreshold", -35.0f);
        harness.set ("midSideMode", c.midSide ? 1.0f : 0.0f);
        harness.set (c.id, c.value);
    };

    // Only the oversampling factor changes the latency: only its rows wait for the report.
    const auto waitForLatency = juce::String (c.id) == "oversampling";
    const auto without = renderWithNaN (c.id, setUp, NaNArrives::never, NaNSent::notifyingHost, waitForLatency);

    for (auto arrives : { NaNArrives::beforeTheFirstBlock, NaNArrives::afterTwoBlocks })
    {
        for (auto sent : { NaNSent::notifyingHost, NaNSent::bareSetValue })
        {
            SCOPED_TRACE (juce::String (describe (arrives))
                          + (sent == NaNSent::notifyingHost ? ", through setValueNotifyingHost" : ", through setValue"));
            const auto withNaN = renderWithNaN (c.id, setUp, arrives, sent, waitForLatency);

            ASSERT_TRUE (allFinite (withNaN.output, withNaN.output.getNumSamples())) << c;
            EXPECT_EQ (withNaN.latency, without.latency) << c;
            EXPECT_EQ (withNaN.gainReductionDb, without.gainReductionDb) << c;
            EXPECT_EQ (withNaN.normalisedValue, without.normalisedValue) << c;
            EXPECT_EQ (withNaN.treeValue, without.treeValue) << c;
            expectIdentical (withNaN.output, without.output, c.id);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Road, NonNumberChoiceOrSwitch,
                          ::testing::Values (SwitchCase { "oversampling", 2.0f, false },
                                             SwitchCase { "oversampling", 3.0f, true },
                                             SwitchCase { "curve", 1.0f, false },
                                             SwitchCase { "midSideMode", 1.0f, true },
                                             SwitchCase { "midSideProcess", 1.0f, true },
                                             SwitchCase { "stereoAutoGain", 1.0f, false },
                                             SwitchCase { "midAutoGain", 1.0f, true },
                                             SwitchCase { "sideAutoGain", 1.0f, true }));

//==============================================================================
/** A stepped parameter of each kind the framework has, on its own, standing where a NaN (read as
    the first item, as off, or rounded to a number) would move it. The plug-in has no integer
    parameter, but the framework's refusal of a NaN has to hold for it as well: its listeners are
    not told of a NaN, so the parameter must not take one either. */
struct SteppedCase
{
    const char* description;
    std::function<std::unique_ptr<juce::RangedAudioParameter>()> make;
};

std::ostream& operator<< (std::ostream& os, const SteppedCase& c)
{
    return os << c.description;
}

class NonNumberSteppedParameter : public ::testing::TestWithParam<SteppedCase>
{
};

TEST_P (NonNumberSteppedParameter, KeepsItsValueAndItsListenersHearNothing)
{
    struct CountingListener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}

        int changes = 0;
    };

    const auto& c = GetParam();

    for (auto sent : { NaNSent::notifyingHost, NaNSent::bareSetValue })
    {
        SCOPED_TRACE (sent == NaNSent::notifyingHost ? "through setValueNotifyingHost" : "through setValue");
        const auto parameter = c.make();
        CountingListener listener;
        parameter->addListener (&listener);
        const auto before = parameter->getValue();

        constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

        if (sent == NaNSent::notifyingHost)
            parameter->setValueNotifyingHost (notANumber);
        else
            static_cast<juce::AudioProcessorParameter&> (*parameter).setValue (notANumber);

        EXPECT_EQ (parameter->getValue(), before) << c;
        EXPECT_EQ (listener.changes, 0) << c;

        // A number is taken, and heard.
        const auto heardBefore = listener.changes;
        parameter->setValueNotifyingHost (0.0f);
        EXPECT_EQ (parameter->getValue(), 0.0f) << c;
        EXPECT_EQ (listener.changes, heardBefore + 1) << c;

        parameter->removeListener (&listener);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Framework, NonNumberSteppedParameter,
    ::testing::Values (
        SteppedCase { "choice at its third item",
                      []
                      {
                          return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "choice", 1 }, "Choice",
                                                                               juce::StringArray { "Off", "2x", "4x", "8x" }, 2);
                      } },
        SteppedCase { "switch on",
                      [] { return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "switch", 1 }, "Switch", true); } },
        SteppedCase { "integer at 7 of 1 to 10",
                      [] { return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "integer", 1 }, "Integer", 1, 10, 7); } }));
} // namespace
