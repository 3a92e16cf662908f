// processBlock must never allocate, free, lock or wait, on any road and at any block length a
// host may send, while the host moves parameters between blocks.

#include "HostSimulation.h"
#include "RealtimeCounters.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{
using kelvo::test::allFinite;
using kelvo::test::HostParameters;
using kelvo::test::RealtimeCounts;
using kelvo::test::Road;
using kelvo::test::TestSignal;

struct HostCase
{
    const char* description;
    double sampleRate;
    int maximumBlockSize;
};

std::ostream& operator<< (std::ostream& os, const HostCase& c)
{
    return os << c.description;
}

std::string hostCaseName (const ::testing::TestParamInfo<HostCase>& info)
{
    return "Rate" + std::to_string (static_cast<int> (info.param.sampleRate)) + "Max"
           + std::to_string (info.param.maximumBlockSize);
}

/** Block lengths a host may send after promising at most `maximum`: none, one, the maximum,
    and longer than the maximum (which hosts should not send, but some do). */
std::vector<int> blockLengthsFor (int maximum)
{
    return { 0, 1, maximum, maximum + 1, 2 * maximum + 3, std::max (1, maximum / 3), 3 * maximum };
}

/** What happened in one block that did something it must not do. */
struct Offence
{
    int block;
    int length;
    Road road;
    RealtimeCounts counts;
};

class ProcessBlockRealtime : public ::testing::TestWithParam<HostCase>
{
protected:
    void prepare()
    {
        const auto& host = GetParam();
        processor.setRateAndBufferSizeDetails (host.sampleRate, host.maximumBlockSize);
        processor.prepareToPlay (host.sampleRate, host.maximumBlockSize);
    }

    /** Runs `numBlocks` blocks, moving to the next road every other block (so that half the
        blocks change the road and half keep it) and to new settings every third, and counts what
        each processBlock call does. */
    void runBlocks (int numBlocks, int firstRoad)
    {
        const auto lengths = blockLengthsFor (GetParam().maximumBlockSize);

        for (int block = 0; block < numBlocks; ++block)
        {
            const auto length = lengths[static_cast<size_t> (block) % lengths.size()];
            const auto road = Road::number ((firstRoad + block / 2) % Road::numRoads);

            // The host's side of the block: all of it outside the counted region.
            parameters.setRoad (road);

            if (block % 3 == 0)
                parameters.randomiseSettings (random);

            buffer.setSize (2, length, false, false, true);
            signal.fill (buffer, length, random);

            if (block % 11 == 0)
                TestSignal::spoil (buffer, length, random);

            const auto counts = kelvo::test::countRealtimeViolations ([&] { processor.processBlock (buffer, midi); });

            if (! counts.isClean())
                offences.push_back ({ block, length, road, counts });

            if (! allFinite (buffer, length))
                ++nonFiniteBlocks;

            lowestGainReduction = std::min (lowestGainReduction, processor.gainReductionDb.get());
            ++blocksRun;
        }
    }

    std::string describeOffences() const
    {
        std::ostringstream text;
        text << offences.size() << " of " << blocksRun << " blocks broke real-time rules ("
             << kelvo::test::allocationCountingMethod() << ")";

        for (size_t i = 0; i < std::min<size_t> (offences.size(), 8); ++i)
        {
            const auto& offence = offences[i];
            text << "\n  block " << offence.block << ", " << offence.length << " samples, " << offence.road << ": "
                 << offence.counts;
        }

        return text.str();
    }

    PluginProcessor processor;
    HostParameters parameters { processor };
    juce::Random random { 1234 };
    TestSignal signal { GetParam().sampleRate };
    juce::AudioBuffer<float> buffer { 2, 3 * GetParam().maximumBlockSize + 8 };
    juce::MidiBuffer midi;

    std::vector<Offence> offences;
    int nonFiniteBlocks = 0;
    int blocksRun = 0;
    float lowestGainReduction = 0.0f;
};

TEST_P (ProcessBlockRealtime, NeitherAllocatesNorLocksOnAnyRoadAtAnyBlockLength)
{
    // 7 lengths against 32 roads, each held for two blocks: every length meets every road, both
    // as the block that switches to it and as one that stays on it, several times over.
    prepare();
    runBlocks (7 * 2 * Road::numRoads * 4, 0);

    EXPECT_TRUE (offences.empty()) << describeOffences();
    EXPECT_EQ (nonFiniteBlocks, 0);
    EXPECT_LT (lowestGainReduction, -1.0f) << "the signal never got compressed, so the test proved little";
}

TEST_P (ProcessBlockRealtime, NeitherAllocatesNorLocksAfterAHostPreparesAgain)
{
    // A second prepare meets a road already switched to oversampling and mid/side, and the
    // first block after it is counted like any other.
    prepare();
    runBlocks (Road::numRoads, 0);
    parameters.setRoad (Road::number (Road::numRoads - 1));
    processor.releaseResources();
    prepare();
    runBlocks (7 * 2 * Road::numRoads, Road::numRoads - 1);

    EXPECT_TRUE (offences.empty()) << describeOffences();
    EXPECT_EQ (nonFiniteBlocks, 0);
}

INSTANTIATE_TEST_SUITE_P (Hosts, ProcessBlockRealtime,
                          ::testing::Values (HostCase { "44.1 kHz, blocks of up to 512", 44100.0, 512 },
                                             HostCase { "48 kHz, blocks of up to 64", 48000.0, 64 },
                                             HostCase { "96 kHz, blocks of up to 1", 96000.0, 1 },
                                             HostCase { "192 kHz, blocks of up to 2048", 192000.0, 2048 }),
                          hostCaseName);
} // namespace
