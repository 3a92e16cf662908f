// The hosted bundles keep the real-time rules that processBlock keeps on its own: the framework's
// wrappers run on the host's audio thread around it, and what they do there counts as the
// plug-in's. Counted on the calling thread around the plug-in's own entry point, while the host
// automates parameters and varies the block length.

#include "HostedBundles.h"
#include "Lv2TestHost.h"
#include "ParameterIds.h"
#include "realtime/HostSimulation.h"
#include "realtime/RealtimeCounters.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

namespace
{
using kelvo::test::Format;
using kelvo::test::RealtimeCounts;

/** The parameters the host automates while it plays. */
const char* const automatedIds[] = { "inGain",          "outGain",      "stereoThreshold", "stereoRatio",
                                     "stereoAttack",    "stereoRelease", "stereoKnee",     "stereoSidechain",
                                     "midThreshold",    "sideRatio",    "midWet",          "sideMakeUp",
                                     "oversampling",    "curve",        "midSideMode",     "midSideProcess" };

constexpr int maximumChangesPerBlock = 3;

/** One block's automation as a VST3 host hands it to process(): a queue of one point per changed
    parameter. Fixed storage, so that reading it allocates nothing. */
class BlockAutomation : public Steinberg::Vst::IParameterChanges
{
public:
    void clear() noexcept { numQueues = 0; }

    void add (Steinberg::Vst::ParamID id, double value) noexcept
    {
        if (numQueues < static_cast<Steinberg::int32> (queues.size()))
            queues[static_cast<size_t> (numQueues++)].set (id, value);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return numQueues; }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < numQueues ? &queues[static_cast<size_t> (index)] : nullptr;
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32&) override
    {
        return nullptr;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // Lives on the test's stack; the plug-in only borrows it for the call.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        void set (Steinberg::Vst::ParamID newId, double newValue) noexcept
        {
            id = newId;
            value = newValue;
        }

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }

        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& pointValue) override
        {
            if (index != 0)
                return Steinberg::kInvalidArgument;

            sampleOffset = 0;
            pointValue = value;
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
        {
            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID id = 0;
        double value = 0.0;
    };

    std::array<Queue, maximumChangesPerBlock> queues;
    Steinberg::int32 numQueues = 0;
};

/** What one processed block did that the rules do not allow. */
struct Offence
{
    int block;
    int changes;
    RealtimeCounts counts;
};

class HostedRealtime : public kelvo::test::HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        prepare();

        // The LV2 bundle tells its host every value at its first run. The framework's LV2 host
        // passes each message the plug-in writes to a queue for its UI under a lock of its own, so
        // that run is left out of the counts here; the plug-in's own part of it is counted under
        // the tests' own LV2 host below.
        processOneSilentBlock();

        if (GetParam() == Format::vst3)
        {
            struct ComponentOfPlugin : juce::ExtensionsVisitor
            {
                void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
                Steinberg::Vst::IComponent* component = nullptr;
            } found;

            instance().getExtensions (found);
            ASSERT_NE (found.component, nullptr);
            ASSERT_EQ (found.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&vst3Processor)),
                       Steinberg::kResultOk);
        }
    }

    void TearDown() override
    {
        if (vst3Processor != nullptr)
            vst3Processor->release();

        HostedPluginTest::TearDown();
    }

    /** A block of two tones loud enough to be compressed. */
    void fillBlock (int length)
    {
        block.setSize (2, length, false, false, true);

        for (int i = 0; i < length; ++i, ++position)
        {
            const auto t = static_cast<double> (position) / kelvo::test::hostRate;
            block.setSample (0, i, static_cast<float> (0.5 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)));
            block.setSample (1, i, static_cast<float> (0.4 * std::sin (juce::MathConstants<double>::twoPi * 331.0 * t)));
        }
    }

    /** Moves a few automated parameters to random points of their travel for the next block;
        returns how many. A VST3 host hands the changes to process(); an LV2 host (here, the
        framework's) writes them into the plug-in's control input just before it runs. */
    int automate (juce::Random& random)
    {
        automation.clear();
        const auto numChanges = random.nextInt (maximumChangesPerBlock + 1);

        for (int n = 0; n < numChanges; ++n)
        {
            auto& hosted = parameter (automatedIds[random.nextInt (static_cast<int> (std::size (automatedIds)))]);
            const auto value = random.nextFloat();

            if (GetParam() == Format::vst3)
            {
                const auto id = dynamic_cast<juce::HostedAudioProcessorParameter&> (hosted).getParameterID();
                automation.add (static_cast<Steinberg::Vst::ParamID> (id.getLargeIntValue()), value);
            }
            else
            {
                hosted.setValueNotifyingHost (value);
            }
        }

        return numChanges;
    }

    /** Processes the block, counting on this thread around the plug-in's own entry point. */
    RealtimeCounts processCounted()
    {
        if (GetParam() == Format::lv2)
        {
            // The framework's LV2 host does nothing countable around the plug-in's run().
            return kelvo::test::countRealtimeViolations ([&] { instance().processBlock (block, midi); });
        }

        std::array<float*, 2> channels { block.getWritePointer (0), block.getWritePointer (1) };
        Steinberg::Vst::AudioBusBuffers input {}, output {};
        input.numChannels = output.numChannels = 2;
        input.channelBuffers32 = output.channelBuffers32 = channels.data();

        Steinberg::Vst::ProcessData data;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = block.getNumSamples();
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &automation;

        Steinberg::tresult result = Steinberg::kResultFalse;
        const auto counts = kelvo::test::countRealtimeViolations ([&] { result = vst3Processor->process (data); });
        EXPECT_EQ (result, Steinberg::kResultTrue);
        return counts;
    }

    Steinberg::Vst::IAudioProcessor* vst3Processor = nullptr;
    BlockAutomation automation;
    juce::AudioBuffer<float> block { 2, kelvo::test::hostBlock };
    juce::MidiBuffer midi;
    juce::int64 position = 0;
};

TEST_P (HostedRealtime, ProcessNeitherAllocatesNorWaitsAndLocksOnlyWhereTheFrameworkDoes)
{
    juce::Random random (77);
    const int lengths[] = { kelvo::test::hostBlock, 1, 100, kelvo::test::hostBlock, 333, 64, 0, 480 };
    constexpr int numBlocks = 3000;

    RealtimeCounts total;
    std::vector<Offence> offences;
    int nonFiniteBlocks = 0;

    for (int n = 0; n < numBlocks; ++n)
    {
        const auto changes = automate (random);
        fillBlock (lengths[n % static_cast<int> (std::size (lengths))]);
        const auto counts = processCounted();
        total += counts;

        // Every lock left is the framework's, in both wrappers: the processor's callback lock,
        // taken around every processBlock so that suspendProcessing could wait for a block to end
        // (the plug-in never suspends, so nothing else takes it), and, for each parameter change
        // a host delivers with the block, the parameter's and the parameter tree's listener
        // locks. Anything beyond those, and any allocation, free or wait, is an offence.
        const auto frameworkLocks = static_cast<std::size_t> (1 + 2 * changes);
        const auto offends = counts.allocations > 0 || counts.deallocations > 0 || counts.waits > 0
                             || counts.locks > frameworkLocks || (changes == 0 && counts.locks != 1);

        if (offends)
            offences.push_back ({ n, changes, counts });

        if (! kelvo::test::allFinite (block, block.getNumSamples()))
            ++nonFiniteBlocks;
    }

    std::ostringstream report;
    report << offences.size() << " of " << numBlocks << " blocks allocated, freed or waited, or locked beyond the "
           << "framework's callback lock and its parameter notification locks; in all: " << total;

    for (size_t i = 0; i < std::min<size_t> (offences.size(), 10); ++i)
        report << "\n  block " << offences[i].block << " (" << offences[i].changes
               << " parameter change(s)): " << offences[i].counts;

    EXPECT_TRUE (offences.empty()) << report.str();
    EXPECT_EQ (total.allocations, 0u);
    EXPECT_EQ (total.deallocations, 0u);
    EXPECT_EQ (nonFiniteBlocks, 0);
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedRealtime, ::testing::Values (Format::vst3, Format::lv2),
                          kelvo::test::formatName);

//==============================================================================
/** What an LV2 host does before one run of the plug-in, and how many values the plug-in is to
    tell it in that run. */
struct ReportingRun
{
    const char* what;
    void (*hostDoes) (kelvo::test::lv2::Instance&);
    std::size_t valuesTold;
};

const ReportingRun reportingRuns[] = {
    { "the first run", [] (kelvo::test::lv2::Instance&) {}, std::size (kelvo::test::parameterIds) },
    { "a run after a restore", [] (kelvo::test::lv2::Instance& i) { EXPECT_TRUE (i.restore (i.save())); },
      std::size (kelvo::test::parameterIds) },
    { "a run answering a patch:Get", [] (kelvo::test::lv2::Instance& i) { i.sendGet(); }, std::size (kelvo::test::parameterIds) },
    { "a run answering a patch:Get of one parameter",
      [] (kelvo::test::lv2::Instance& i) { i.sendGet (kelvo::test::lv2::propertyOf ("midRatio")); }, 1 },
};

TEST (HostedLv2Realtime, TellingTheHostEveryValueNeitherAllocatesNorWaitsAndLocksOnlyTheCallbackLock)
{
    // Counted around the plug-in's run() alone, in the tests' own LV2 host: writing the host's
    // messages and reading the plug-in's are the host's work.
    kelvo::test::lv2::Instance instance;
    ASSERT_TRUE (instance.isReady());

    for (const auto& run : reportingRuns)
    {
        SCOPED_TRACE (run.what);
        run.hostDoes (instance);

        RealtimeCounts counts;
        const auto told = instance.run (kelvo::test::hostBlock, [&] (const std::function<void()>& plugInRun)
        {
            counts = kelvo::test::countRealtimeViolations (plugInRun);
        });

        EXPECT_EQ (told.size(), run.valuesTold);
        EXPECT_EQ (counts.allocations, 0u) << counts;
        EXPECT_EQ (counts.deallocations, 0u) << counts;
        EXPECT_EQ (counts.waits, 0u) << counts;

        // The framework's callback lock around processBlock, and nothing else.
        EXPECT_EQ (counts.locks, 1u) << counts;
    }
}
} // namespace
