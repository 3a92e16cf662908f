// An audio thread processes blocks without pause, re-preparing now and then as a host does
// between blocks, while the message thread does everything a host and the editor do at the same
// time: parameter changes, state saves and restores, draining the analyser feeds, reading the
// meters and the sample rate, and running its timers (the latency report among them).
//
// In a normal build it checks what the audio thread did and what the message thread saw; under
// ThreadSanitizer it is the test that shows the two threads share nothing unsynchronised.

#include "HostSimulation.h"
#include "MessageLoop.h"
#include "RealtimeCounters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{
using kelvo::test::allFinite;
using kelvo::test::HostParameters;
using kelvo::test::RealtimeCounts;
using kelvo::test::Road;
using kelvo::test::TestSignal;

struct HostSetting
{
    double sampleRate;
    int maximumBlockSize;
};

/** The settings the audio thread cycles through when it re-prepares. */
const HostSetting hostSettings[] = { { 48000.0, 512 }, { 44100.0, 256 }, { 96000.0, 1024 }, { 48000.0, 64 } };
constexpr int largestBlock = 1024;

bool isPreparedRate (double rate)
{
    for (const auto& setting : hostSettings)
        if (rate == setting.sampleRate)
            return true;

    return false;
}

bool isPreparedBlockSize (int size)
{
    for (const auto& setting : hostSettings)
        if (size == setting.maximumBlockSize)
            return true;

    return false;
}

/** The audio thread: processes blocks until told to stop, re-preparing every so often. */
class AudioThread
{
public:
    explicit AudioThread (PluginProcessor& processorToRun) : processor (processorToRun) {}

    ~AudioThread() { stop(); }

    void start()
    {
        thread = std::thread ([this] { run(); });
    }

    void stop()
    {
        shouldStop.store (true);

        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> prepares { 0 };

    // Read by the test only after stop().
    RealtimeCounts counts;
    int nonFiniteBlocks = 0;

private:
    void prepare (const HostSetting& setting)
    {
        processor.setRateAndBufferSizeDetails (setting.sampleRate, setting.maximumBlockSize);
        processor.prepareToPlay (setting.sampleRate, setting.maximumBlockSize);
        prepares.fetch_add (1);
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 3 * largestBlock + 8);
        juce::MidiBuffer midi;
        juce::Random random (99);
        TestSignal signal (48000.0);
        size_t setting = 0;

        for (int block = 0; ! shouldStop.load(); ++block)
        {
            if (block % 97 == 96)
            {
                setting = (setting + 1) % std::size (hostSettings);
                prepare (hostSettings[setting]);
            }

            const auto maximum = hostSettings[setting].maximumBlockSize;
            const int lengths[] = { maximum, 1, maximum / 2, 0, maximum + 7, 2 * maximum, 17 };
            const auto length = lengths[block % 7];

            buffer.setSize (2, length, false, false, true);
            signal.fill (buffer, length, random);

            if (block % 13 == 0)
                TestSignal::spoil (buffer, length, random);

            counts += kelvo::test::countRealtimeViolations ([&] { processor.processBlock (buffer, midi); });

            if (! allFinite (buffer, length))
                ++nonFiniteBlocks;

            blocks.fetch_add (1);
        }
    }

    PluginProcessor& processor;
    std::thread thread;
    std::atomic<bool> shouldStop { false };
};

/** What the message thread saw while the audio thread ran. */
struct MessageThreadView
{
    int iterations = 0;
    int stateRoundTrips = 0;
    int pulledInput = 0;
    int pulledOutput = 0;
    int badPulledBlocks = 0;
    int badMeterReadings = 0;
    int badSampleRates = 0;
    float lowestGainReduction = 0.0f;
};

class Concurrency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host prepares before audio starts; from then on only the audio thread prepares.
        processor.setRateAndBufferSizeDetails (hostSettings[0].sampleRate, hostSettings[0].maximumBlockSize);
        processor.prepareToPlay (hostSettings[0].sampleRate, hostSettings[0].maximumBlockSize);
    }

    void TearDown() override { audio.stop(); }

    /** Drains one analyser feed as the analyser's timer does. */
    int drain (StereoSumFifo<juce::AudioBuffer<float>>& fifo)
    {
        int pulled = 0;

        for (int i = 0; i < StereoSumFifo<juce::AudioBuffer<float>>::numSlots && fifo.getNumReady() > 0; ++i)
        {
            if (! fifo.pull (destination))
                continue;

            ++pulled;

            if (destination.getNumChannels() != 1 || ! isPreparedBlockSize (destination.getNumSamples())
                || ! allFinite (destination, destination.getNumSamples()))
                ++view.badPulledBlocks;
        }

        return pulled;
    }

    void readMeters()
    {
        for (const auto* level : { &processor.inputLevelLeft, &processor.inputLevelRight, &processor.outputLevelLeft,
                                   &processor.outputLevelRight })
        {
            const auto value = level->get();

            if (! std::isfinite (value) || value < 0.0f)
                ++view.badMeterReadings;
        }

        const auto reduction = processor.gainReductionDb.get();

        if (! std::isfinite (reduction) || reduction < -100.0f || reduction > 1.0f)
            ++view.badMeterReadings;

        view.lowestGainReduction = std::min (view.lowestGainReduction, reduction);

        if (! isPreparedRate (processor.sampleRate.load()))
            ++view.badSampleRates;
    }

    /** One turn of the message thread: host automation, sometimes a state save and restore, the
        analyser's and the meters' reads, then the framework's timers. */
    void messageThreadIteration()
    {
        parameters.setRoad (Road::number (random.nextInt (Road::numRoads)));
        parameters.randomiseSettings (random);

        if (view.iterations % 4 == 0)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            // Restore the previous save, so that the restore really changes the parameters.
            if (previousState.getSize() > 0)
                processor.setStateInformation (previousState.getData(), static_cast<int> (previousState.getSize()));

            previousState = saved;
            ++view.stateRoundTrips;
        }

        view.pulledInput += drain (processor.inputFifo);
        view.pulledOutput += drain (processor.outputFifo);
        readMeters();

        kelvo::test::runMessageLoopFor (1);
        ++view.iterations;
    }

    /** Pumps the message loop until the reported latency is `expected` or a generous time passed. */
    int latencyAfterTimers (int expected)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;

        while (processor.getLatencySamples() != expected && juce::Time::getMillisecondCounter() < deadline)
            kelvo::test::runMessageLoopFor (10);

        return processor.getLatencySamples();
    }

    PluginProcessor processor;
    HostParameters parameters { processor };
    AudioThread audio { processor };
    juce::Random random { 7 };
    juce::AudioBuffer<float> destination;
    juce::MemoryBlock previousState;
    MessageThreadView view;
};

TEST_F (Concurrency, AudioThreadAndMessageThreadWorkSideBySide)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    audio.start();

    // Enough work on both sides for every road, prepare and restore to meet the other thread
    // many times; the time limit only guards against a hang.
    constexpr int minimumBlocks = 3000;
    constexpr int minimumPrepares = 25;
    constexpr int minimumIterations = 200;
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 120000;

    while ((audio.blocks.load() < minimumBlocks || audio.prepares.load() < minimumPrepares
            || view.iterations < minimumIterations)
           && juce::Time::getMillisecondCounter() < giveUpAt)
        messageThreadIteration();

    audio.stop();

    EXPECT_GE (audio.blocks.load(), minimumBlocks);
    EXPECT_GE (audio.prepares.load(), minimumPrepares);
    EXPECT_GE (view.iterations, minimumIterations);

    EXPECT_TRUE (audio.counts.isClean()) << "the audio thread, over " << audio.blocks.load() << " blocks: "
                                         << audio.counts << " (" << kelvo::test::allocationCountingMethod() << ")";
    EXPECT_EQ (audio.nonFiniteBlocks, 0);

    EXPECT_GT (view.pulledInput, 0);
    EXPECT_GT (view.pulledOutput, 0);
    EXPECT_EQ (view.badPulledBlocks, 0);
    EXPECT_EQ (view.badMeterReadings, 0);
    EXPECT_EQ (view.badSampleRates, 0);
    EXPECT_LT (view.lowestGainReduction, -1.0f) << "the signal never got compressed, so the test proved little";
    EXPECT_GT (view.stateRoundTrips, 0);
}

TEST_F (Concurrency, StateAndLatencySettleOnceTheAudioThreadStops)
{
    audio.start();
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 60000;

    while (audio.prepares.load() < 3 && juce::Time::getMillisecondCounter() < giveUpAt)
        messageThreadIteration();

    audio.stop();

    // The host's view after all that traffic: the state still round-trips exactly...
    juce::MemoryBlock first, second;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), static_cast<int> (first.getSize()));
    processor.getStateInformation (second);
    EXPECT_EQ (first, second);

    // ...and the latency follows the oversampling choice through the message thread's timer.
    using Oversampler = juce::dsp::Oversampling<float>;
    Oversampler eightTimes (2, 3, Oversampler::filterHalfBandPolyphaseIIR, true, true);
    eightTimes.initProcessing (static_cast<size_t> (largestBlock));
    const auto expected = juce::roundToInt (eightTimes.getLatencyInSamples());
    ASSERT_GT (expected, 0);

    parameters.set ("oversampling", 3.0f);
    EXPECT_EQ (latencyAfterTimers (expected), expected);
    parameters.set ("oversampling", 0.0f);
    EXPECT_EQ (latencyAfterTimers (0), 0);
}

/** The kernel's id of the calling thread, as /proc names it. */
pid_t kernelThreadId()
{
    return static_cast<pid_t> (syscall (SYS_gettid));
}

/** True while the thread sleeps in the kernel: waiting for a lock, a condition or a time. */
bool isAsleep (pid_t thread)
{
    std::ifstream stat ("/proc/self/task/" + std::to_string (thread) + "/stat");
    std::string line;
    std::getline (stat, line);

    // The state follows the thread's name, which stands in parentheses and may hold any of them.
    const auto nameEnd = line.rfind (')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S';
}

/** Stands in for a plug-in wrapper that takes its time when the processor tells it of a new
    latency: a report is then still running, on the message thread, when the host's thread goes
    on to destroy the processor. It runs until that destruction has either gone to sleep, waiting
    for it, or ended without waiting, however slowly either thread gets there. */
class UnhurriedWrapper : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.latencyChanged)
            return;

        reportArrived.signal();

        // The limit only turns a hang into a failure.
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 10000;
        const auto pollUntil = [giveUpAt] (auto isDone)
        {
            while (! isDone() && juce::Time::getMillisecondCounter() < giveUpAt)
                juce::Thread::sleep (1);
        };

        pollUntil ([this] { return hostDestroying.load(); });
        pollUntil ([this] { return ! hostDestroying.load() || isAsleep (hostThread.load()); });
        reportsFinished.fetch_add (1);
    }

    juce::WaitableEvent reportArrived;
    std::atomic<int> reportsFinished { 0 };

    // Set by the host's thread.
    std::atomic<pid_t> hostThread { 0 };
    std::atomic<bool> hostDestroying { false };
};

/** The wrappers listen with more than one object (the LV2 wrapper's parameter store and the
    wrapper itself): the processor goes on to the next listener after the unhurried one. */
class QuietListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

TEST (ProcessorLifetime, ADestructionOffTheMessageThreadWaitsForTheLatencyReportUnderWay)
{
    // As the LV2 wrapper does on Linux: the host's thread creates, prepares and destroys the
    // processor while the plug-in's message thread runs its timers, the latency report among them.
    constexpr int rounds = 6;
    QuietListener parameterStore;
    UnhurriedWrapper wrapper;
    std::atomic<int> reportsCaught { 0 };
    std::atomic<int> destructionsThatWaited { 0 };
    std::atomic<bool> hostDone { false };

    std::thread host ([&]
    {
        wrapper.hostThread.store (kernelThreadId());

        for (int round = 0; round < rounds; ++round)
        {
            auto processor = std::make_unique<PluginProcessor>();
            processor->addListener (&parameterStore);
            processor->addListener (&wrapper);
            processor->setRateAndBufferSizeDetails (48000.0, 512);
            processor->prepareToPlay (48000.0, 512);

            // A factor with a latency: the message thread's next report changes it.
            kelvo::test::setParameterValue (*processor, "oversampling", static_cast<float> (1 + round % 3));

            if (! wrapper.reportArrived.wait (10000))
                continue;

            ++reportsCaught;
            const auto finishedBefore = wrapper.reportsFinished.load();
            wrapper.hostDestroying.store (true);
            processor.reset();
            wrapper.hostDestroying.store (false);

            if (wrapper.reportsFinished.load() > finishedBefore)
                ++destructionsThatWaited;
        }

        hostDone.store (true);
    });

    kelvo::test::runMessageLoopUntil ([&] { return hostDone.load(); }, 60000);
    host.join();

    // The last reporter is deleted on the message thread.
    kelvo::test::runMessageLoopFor (20);

    // Every round destroyed a processor in the middle of a report. Had the destruction not
    // waited for it, the report would have gone on in a processor being taken apart (under
    // ThreadSanitizer, a report that ends the run).
    EXPECT_EQ (reportsCaught.load(), rounds);
    EXPECT_EQ (destructionsThatWaited.load(), rounds);
}

/** Stands in for a host that removes the plug-in as soon as it hears of a new latency, from
    inside the report, on the message thread. */
class RemovingHost : public juce::AudioProcessorListener
{
public:
    explicit RemovingHost (std::unique_ptr<PluginProcessor>& processorToRemove) : processor (processorToRemove) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.latencyChanged || processor == nullptr)
            return;

        processor->removeListener (this);
        processor.reset();
    }

    std::unique_ptr<PluginProcessor>& processor;
};

TEST (ProcessorLifetime, TheReporterGetsThroughItsOnlyListenerDestroyingTheProcessor)
{
    // The reporter's own part of a destruction from inside its report: the destruction, on the
    // message thread, waits for nothing (were it to wait for the report, it would wait for
    // itself, and the message thread would hang here), and the report then touches only the gate
    // it holds. The framework's setLatencySamples would go on to any listener not yet told and
    // read it from the destroyed processor, so the destroying listener here is the only one: no
    // host may do this behind a wrapper, and none gets the chance, since no wrapper built here
    // calls its host from inside the report (the hosted latency-report tests check the VST3 one).
    auto processor = std::make_unique<PluginProcessor>();
    RemovingHost host (processor);
    processor->addListener (&host);
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    // A factor with a latency: the message thread's next report tells the host.
    kelvo::test::setParameterValue (*processor, "oversampling", 1.0f);
    kelvo::test::runMessageLoopUntil ([&] { return processor == nullptr; }, 10000);
    EXPECT_EQ (processor, nullptr);
}
} // namespace
