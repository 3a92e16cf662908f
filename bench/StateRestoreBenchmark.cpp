// What restoring a state costs, through the built bundles as a host restores a project, and what
// loading a preset file costs through the preset store: the plug-in's own state, the largest state
// (and preset) the limits of a state allow, and hostile ones far past them, which must be refused
// in about the time it takes to look at their size.
//
// Time is per restore or load. processorRestore is the plug-in's own part of a host's restore (its
// setStateInformation given the bytes): the rest of hostRestore is the host's and the wrapper's
// (the VST3 host's XML and base64, the LV2 host's state text). Run with a display (the LV2 and VST3 hosts start the framework's
// GUI side): xvfb-run -a build/test/bench/kelvo_state_benchmarks

#include "HostileStates.h"
#include "TestEnvironment.h"
#include "engine/PluginProcessor.h"
#include "host/HostedBundles.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>

namespace
{
using kelvo::test::Format;
namespace hostile = kelvo::test::hostile;

/** The plug-in's own state, every parameter at its default, as a fresh instance saves it. */
juce::ValueTree ownState()
{
    PluginProcessor processor;
    auto state = processor.getState().copyState();
    state.setProperty ("presetName", "Benchmark", nullptr);
    return state;
}

/** The plug-in states a host may hand over, by name. */
const std::map<std::string, std::function<juce::MemoryBlock()>>& hostStates()
{
    static const std::map<std::string, std::function<juce::MemoryBlock()>> states {
        { "own", [] { return hostile::streamOf (ownState()); } },
        { "largestAccepted", [] { return hostile::streamOf (hostile::largestAcceptedState (ownState())); } },
        { "text1.1MB", [] { return hostile::withLongText (ownState(), 1100000); } },
        { "name20MB", [] { return hostile::withLongName (ownState(), 20000000); } },
        { "rootProperties100k", [] { return hostile::withExtraRootProperties (ownState(), 100000); } },
        { "rootProperties200k", [] { return hostile::withExtraRootProperties (ownState(), 200000); } },
    };

    return states;
}

/** Preset files a user may put into the preset folder, by name. */
const std::map<std::string, std::function<juce::String()>>& presetFiles()
{
    static const std::map<std::string, std::function<juce::String()>> files {
        { "own", [] { return hostile::presetText (ownState()); } },
        { "nearEveryLimit", [] { return hostile::presetTextNearEveryLimit (ownState()); } },
        { "attributes80k", [] { return hostile::presetText (ownState(), {}, hostile::attributes (80000)); } },
        { "nested100k", [] { return hostile::presetText (ownState(), {}, {}, hostile::nested (100000)); } },
        { "selfReferencingEntity", [] { return hostile::selfReferencingEntity(); } },
        { "entitiesOf10^10Characters", [] { return hostile::presetText (ownState(), hostile::expandingEntities(), " n=\"&e9;\""); } },
        { "externalEntity",
          [] { return hostile::presetText (ownState(), "<!DOCTYPE KelvoComp [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n", " n=\"&e;\""); } },
    };

    return files;
}

void hostRestore (benchmark::State& state, Format kind, const std::string& stateName)
{
    auto plugin = kelvo::test::loadBundle (kind);
    auto& instance = *plugin.instance;
    instance.setPlayConfigDetails (2, 2, kelvo::test::hostRate, kelvo::test::hostBlock);
    instance.prepareToPlay (kelvo::test::hostRate, kelvo::test::hostBlock);

    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto pluginState = hostStates().at (stateName)();
    const auto hostState = kelvo::test::withPluginStateText (kind, saved, pluginState.toBase64Encoding());

    for (auto _ : state)
        instance.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));

    state.counters["stateBytes"] = static_cast<double> (pluginState.getSize());
    instance.releaseResources();
}

/** The plug-in's own part of a host's restore: its setStateInformation given the bytes. */
void processorRestore (benchmark::State& state, const std::string& stateName)
{
    PluginProcessor processor;
    const auto pluginState = hostStates().at (stateName)();

    for (auto _ : state)
        processor.setStateInformation (pluginState.getData(), static_cast<int> (pluginState.getSize()));

    state.counters["stateBytes"] = static_cast<double> (pluginState.getSize());
}

void presetLoad (benchmark::State& state, const std::string& fileName)
{
    PluginProcessor processor;
    auto& store = *processor.presetManager;
    const auto text = presetFiles().at (fileName)();
    const auto file = PresetManager::defaultUserDirectory.getChildFile ("Benchmark.preset");
    file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());

    for (auto _ : state)
        store.loadPreset ({ "Benchmark", false });

    state.counters["fileBytes"] = static_cast<double> (text.getNumBytesAsUTF8());
    file.deleteFile();
}

void registerBenchmarks()
{
    for (const auto& [name, make] : hostStates())
    {
        benchmark::RegisterBenchmark (("hostRestore/VST3/" + name).c_str(), hostRestore, Format::vst3, name)->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark (("hostRestore/LV2/" + name).c_str(), hostRestore, Format::lv2, name)->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark (("processorRestore/" + name).c_str(), processorRestore, name)->Unit (benchmark::kMillisecond);
    }

    for (const auto& [name, make] : presetFiles())
        benchmark::RegisterBenchmark (("presetLoad/" + name).c_str(), presetLoad, name)->Unit (benchmark::kMillisecond);
}
} // namespace

int main (int argc, char** argv)
{
    // As in the host-level tests: a plug-in's copy of the framework may write into a closed
    // socket as it shuts down.
    std::signal (SIGPIPE, SIG_IGN);

    // A home of its own, so that no preset or plug-in folder of the real user's is touched.
    kelvo::test::JuceEnvironment environment;
    environment.SetUp();

    registerBenchmarks();
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment.TearDown();
    return 0;
}
