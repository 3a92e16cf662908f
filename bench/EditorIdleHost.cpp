// A small host that measures what the plug-in's window costs while it is open and idle: it loads
// the built VST3 through the framework's hosting, runs audio at 48 kHz in blocks of 512 on an
// audio thread at the pace a sound card would ask for it, and measures the process over two
// equal spans, first with the window closed, then with it open in a real window on the display.
//
// For each span it reports the CPU time of the whole process and of the audio thread, as shares
// of one core, and the difference: what the process spends above the audio work. It also
// reports the resident memory at the end of each span; the difference is what opening the
// window added. bench/editor-idle.sh builds it and runs it under a virtual display.
//
// Usage: kelvo_editor_idle_host [--plugin <Kelvo Voro.vst3>] [--seconds <span>] [--settle <seconds>]

#include "PacedAudioThread.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstdio>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

double secondsOf (const timeval& time)
{
    return (double) time.tv_sec + (double) time.tv_usec * 1.0e-6;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return secondsOf (usage.ru_utime) + secondsOf (usage.ru_stime);
}

double threadCpuSeconds (clockid_t clock)
{
    timespec time {};
    clock_gettime (clock, &time);
    return (double) time.tv_sec + (double) time.tv_nsec * 1.0e-9;
}

/** The process's resident memory, in MB, as the kernel counts it. */
double residentMegabytes()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    const auto kilobytes = status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue();
    return (double) kilobytes / 1024.0;
}

/** The plug-in on an audio thread paced as a sound card drives one (a tone whose level wanders,
    so that the compressor, the meters and the analyser all have work, one block every
    512 / 48000 s), and the CPU time that thread has used. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& plugin)
    {
        paced.start ([this, &plugin] (juce::AudioBuffer<float>& block) {
            if (! cpuClockKnown.load())
            {
                clockid_t clock {};
                pthread_getcpuclockid (pthread_self(), &clock);
                cpuClock.store (clock);
                cpuClockKnown.store (true);
            }

            plugin.processBlock (block, midi);
        });
    }

    void stop() { paced.stop(); }

    /** Zero until the first block has started. */
    double cpuSeconds() const { return cpuClockKnown.load() ? threadCpuSeconds (cpuClock.load()) : 0.0; }

private:
    std::atomic<clockid_t> cpuClock {};
    std::atomic<bool> cpuClockKnown { false };

    // The audio thread's own.
    juce::MidiBuffer midi;

    kelvo::test::PacedAudioThread paced { sampleRate, blockSize };
};

/** One measured span. */
struct Span
{
    double wallSeconds = 0.0;
    double processCpu = 0.0;
    double audioCpu = 0.0;
    double residentMb = 0.0;

    double processShare() const { return processCpu / wallSeconds; }
    double audioShare() const { return audioCpu / wallSeconds; }
    double aboveAudioShare() const { return (processCpu - audioCpu) / wallSeconds; }
};

/** The window a host puts the plug-in's editor into. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow ("Kelvo Voro", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (editor, true);
        setTopLeftPosition (10, 10);
        setVisible (true);
    }
};

class EditorIdleHost : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "kelvo_editor_idle_host"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        const auto arguments = juce::StringArray::fromTokens (commandLine, true);
        const auto argumentAfter = [&] (const char* option, const juce::String& fallback) {
            const auto index = arguments.indexOf (option);
            return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1].unquoted() : fallback;
        };

        spanSeconds = argumentAfter ("--seconds", "20").getIntValue();
        settleSeconds = argumentAfter ("--settle", "3").getIntValue();

        if (! load (argumentAfter ("--plugin", KELVO_VST3_BUNDLE)))
        {
            setApplicationReturnValue (1);
            quit();
            return;
        }

        audio = std::make_unique<AudioThread> (*plugin);

        std::printf ("audio: 48 kHz in blocks of %d at real-time pace; spans of %d s after %d s to settle\n", blockSize,
                     spanSeconds, settleSeconds);
        after (settleSeconds, [this] { measure ([this] (Span span) { closedDone (span); }); });
    }

    void shutdown() override
    {
        window.reset();

        if (audio != nullptr)
            audio->stop();

        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
    }

    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    bool load (const juce::String& bundle)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle);

        if (types.isEmpty())
        {
            std::fprintf (stderr, "no VST3 plug-in in %s\n", bundle.toRawUTF8());
            return false;
        }

        juce::String error;
        plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

        if (plugin == nullptr)
        {
            std::fprintf (stderr, "could not load %s: %s\n", bundle.toRawUTF8(), error.toRawUTF8());
            return false;
        }

        plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
        return true;
    }

    static void after (int seconds, std::function<void()> then)
    {
        juce::Timer::callAfterDelay (seconds * 1000, std::move (then));
    }

    /** Measures one span from now and hands it to `done`. */
    void measure (std::function<void (Span)> done)
    {
        const auto startWall = juce::Time::getMillisecondCounterHiRes();
        const auto startProcess = processCpuSeconds();
        const auto startAudio = audio->cpuSeconds();

        after (spanSeconds, [this, startWall, startProcess, startAudio, done] {
            Span span;
            span.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - startWall) * 0.001;
            span.processCpu = processCpuSeconds() - startProcess;
            span.audioCpu = audio->cpuSeconds() - startAudio;
            span.residentMb = residentMegabytes();
            done (span);
        });
    }

    static void report (const char* name, const Span& span)
    {
        std::printf ("editor %-6s  process %5.2f %% of one core, audio thread %5.2f %%, above the audio %5.2f %%;"
                     " resident %6.1f MB\n",
                     name, 100.0 * span.processShare(), 100.0 * span.audioShare(), 100.0 * span.aboveAudioShare(),
                     span.residentMb);
    }

    void closedDone (Span span)
    {
        closed = span;
        report ("closed", closed);

        window = std::make_unique<HostWindow> (plugin->createEditorIfNeeded());
        const auto size = window->getContentComponent()->getBounds();
        std::printf ("editor opened at %d x %d\n", size.getWidth(), size.getHeight());

        after (settleSeconds, [this] { measure ([this] (Span open) { openDone (open); }); });
    }

    void openDone (Span open)
    {
        report ("open", open);

        const auto addedCpu = open.aboveAudioShare() - closed.aboveAudioShare();
        const auto addedMemory = open.residentMb - closed.residentMb;
        std::printf ("opening the editor added %.2f %% of one core (process above the audio: %.2f %% open, target under 5 %%)"
                     " and %.1f MB resident (target under 100 MB)\n",
                     100.0 * addedCpu, 100.0 * open.aboveAudioShare(), addedMemory);
        quit();
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<HostWindow> window;
    Span closed;
    int spanSeconds = 20;
    int settleSeconds = 3;
};
} // namespace

START_JUCE_APPLICATION (EditorIdleHost)
