// A host's NaN on a float parameter of the built bundles, loaded through the framework's hosting:
// the parameter keeps its value, the host reads that value back, the next save holds it, and the
// sound is exactly what it is without the NaN.

#include "HostedBundles.h"
#include "MessageLoop.h"
#include "ParameterIds.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace
{
using kelvo::test::Format;
using kelvo::test::hostBlock;
using kelvo::test::hostRate;

using NaNCase = std::tuple<Format, const char*>;

/** Away from both ends of the range, which a NaN clamped into it would give. */
constexpr float keptProportion = 0.37f;

/** The value a parameter keeps, in the plug-in's own units: on its step, as the plug-in holds it. */
float keptValueOf (const juce::String& id)
{
    PluginProcessor reference;
    const auto& parameter = *reference.getState().getParameter (id);
    return parameter.convertFrom0to1 (keptProportion);
}

/** One instance of the case's format, the parameter set to its kept value and, when `sendNaN`,
    sent a NaN after a few blocks; renders a tone through it all the while. */
class HostedRun
{
public:
    HostedRun (Format formatToLoad, const juce::String& parameterId, bool sendNaN)
        : format (formatToLoad),
          id (parameterId),
          loaded (kelvo::test::loadBundle (formatToLoad))
    {
        if (loaded.instance == nullptr)
            return;

        auto& plugin = *loaded.instance;
        plugin.setPlayConfigDetails (2, 2, hostRate, hostBlock);
        plugin.prepareToPlay (hostRate, hostBlock);
        parameter = kelvo::test::findHostedParameter (plugin, format, id);

        if (parameter == nullptr)
            return;

        kelvo::test::setHostedValue (plugin, format, id, keptValueOf (id));
        processBlocks (4);

        if (sendNaN)
            parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

        processBlocks (4);
    }

    ~HostedRun()
    {
        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    bool isReady() const noexcept { return parameter != nullptr; }

    /** What the host reads back for the parameter, in the plug-in's units. */
    float hostReadBack() const { return kelvo::test::hostedValueInPluginUnits (format, id, *parameter); }

    /** Processes blocks and runs the host's messages until the host reads back `expected`. */
    bool hostReadsBack (float expected)
    {
        const auto tolerance = 1.0e-4f * std::abs (kelvo::test::hostRangeFor (format, id).getRange().getLength());
        return kelvo::test::runMessageLoopUntil ([&]
        {
            processBlocks (1);
            return std::abs (hostReadBack() - expected) <= tolerance;
        });
    }

    /** The value the next save holds for the parameter. */
    float savedValue()
    {
        juce::MemoryBlock hostState;
        loaded.instance->getStateInformation (hostState);
        const auto state = kelvo::test::pluginStateInHostState (format, hostState);
        return static_cast<float> (state.getChildWithProperty ("id", id).getProperty ("value", std::nan ("")));
    }

    juce::AudioBuffer<float> output { 2, 0 };

private:
    void processBlocks (int count)
    {
        juce::AudioBuffer<float> block (2, hostBlock);
        juce::MidiBuffer midi;

        for (int n = 0; n < count; ++n)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < hostBlock; ++i)
                    block.setSample (channel, i, 0.5f * std::sin (0.05f * static_cast<float> (position + i + 7 * channel)));

            loaded.instance->processBlock (block, midi);
            output.setSize (2, position + hostBlock, true);

            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, position, block, channel, 0, hostBlock);

            position += hostBlock;
        }
    }

    Format format;
    juce::String id;
    kelvo::test::LoadedPlugin loaded;
    juce::AudioProcessorParameter* parameter = nullptr;
    int position = 0;
};

class HostedFloatParameterNaN : public ::testing::TestWithParam<NaNCase>
{
};

TEST_P (HostedFloatParameterNaN, LeavesTheParameterTheHostsReadBackTheSaveAndTheSoundAtTheValueKept)
{
    const auto [format, idText] = GetParam();
    const juce::String id (idText);
    const auto kept = keptValueOf (id);

    HostedRun withNaN (format, id, true);
    HostedRun without (format, id, false);
    ASSERT_TRUE (withNaN.isReady() && without.isReady());

    EXPECT_TRUE (withNaN.hostReadsBack (kept)) << "the host reads back " << withNaN.hostReadBack() << ", not " << kept;
    EXPECT_FLOAT_EQ (withNaN.savedValue(), kept);

    // The parameter never changed, so neither did a sample: compared over the blocks both ran.
    ASSERT_TRUE (without.hostReadsBack (kept));
    const auto compared = std::min (withNaN.output.getNumSamples(), without.output.getNumSamples());

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < compared; ++i)
            ASSERT_EQ (withNaN.output.getSample (channel, i), without.output.getSample (channel, i)) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedFloatParameterNaN,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2),
                                              ::testing::ValuesIn (kelvo::test::floatParameterIds)),
                          [] (const ::testing::TestParamInfo<NaNCase>& nanCase)
                          {
                              return std::string (std::get<0> (nanCase.param) == Format::vst3 ? "VST3_" : "LV2_")
                                     + std::get<1> (nanCase.param);
                          });
} // namespace
