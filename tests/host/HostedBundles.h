#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kelvo::test
{

/** The plug-in formats whose built bundles the host-level tests load. */
enum class Format
{
    vst3,
    lv2
};

std::string formatName (const ::testing::TestParamInfo<Format>& info);
std::ostream& operator<< (std::ostream& os, Format kind);

/** One loaded plug-in and the format that loaded it, which must outlive the instance. */
struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

inline constexpr double hostRate = 48000.0;
inline constexpr int hostBlock = 512;

/** Loads the built bundle of that format through the framework's hosting, as a DAW does; the
    instance is null (and the test has failed) when it cannot be loaded. */
LoadedPlugin loadBundle (Format kind, double sampleRate = hostRate, int blockSize = hostBlock);

/** The built LV2 bundle's description of the plug-in (its dsp.ttl). */
juce::String lv2BundleDescription();

/** The id under which a format publishes one of our parameters to its hosts: for VST3 the
    parameter id as a number, for LV2 the port's URI, which ends in our id. */
juce::String hostIdFor (Format kind, const juce::String& id);

/** The hosted parameter that publishes one of our parameter ids; fails the test when none does. */
juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, Format kind,
                                                    const juce::String& id);

/** The range a hosted parameter's 0..1 value covers, in the plug-in's own units, for the ids the
    tests set in real units. */
juce::NormalisableRange<float> hostRangeFor (Format kind, const juce::String& id);

/** The plug-in's own state (what its getStateInformation writes): every parameter at its default,
    except the values given, which are set to anything at all. */
juce::MemoryBlock pluginStateWith (const std::map<juce::String, juce::var>& values);

/** The plug-in's own state (its parameter tree) inside a host's saved state of that format; an
    invalid tree (and a failed test) when there is none. */
juce::ValueTree pluginStateInHostState (Format kind, const juce::MemoryBlock& hostState);

/** The text in which a host's saved state of that format keeps the plug-in's part: the framework's
    base64 ("<byte count>.<digits>"); empty (and a failed test) when there is none. */
juce::String pluginStateText (Format kind, const juce::MemoryBlock& hostState);

/** A host's saved state of that format as `hostState`, with `text` in place of the plug-in's part
    (for LV2 its bytes as they are, whatever they hold). */
juce::MemoryBlock withPluginStateText (Format kind, const juce::MemoryBlock& hostState, const juce::MemoryBlock& text);
juce::MemoryBlock withPluginStateText (Format kind, const juce::MemoryBlock& hostState, const juce::String& text);

/** A hosted parameter's value in the plug-in's own units: an LV2 host's value spans the range of
    the bundle's description, a VST3 host's is the plug-in's own normalised value. */
float hostedValueInPluginUnits (Format kind, const juce::String& id, const juce::AudioProcessorParameter& hosted);

/** Processes one block of silence: parameter changes reach the plug-in's processor with it. */
void processSilentBlock (juce::AudioPluginInstance& plugin);

/** Sets a hosted parameter, through the host interface, to a value in the plug-in's own units. */
void setHostedValue (juce::AudioPluginInstance& plugin, Format kind, const juce::String& id, float value);

/** Runs `input` through the plug-in in blocks whose sizes cycle through `blockSizes`. */
juce::AudioBuffer<float> renderThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                        const std::vector<int>& blockSizes);

/** A loaded bundle of the test's format, released and closed after each test. */
class HostedPluginTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::AudioPluginInstance& instance() { return *plugin.instance; }

    /** The hosted parameter for one of our ids; throws (after failing the test) when missing. */
    juce::AudioProcessorParameter& parameter (const juce::String& id);

    void prepare (double sampleRate = hostRate, int blockSize = hostBlock);

    /** Sets a parameter to a value in the plug-in's own units, through the host interface. */
    void setReal (const juce::String& id, float value);

    /** Parameter changes reach the plug-in's processor with the next processed block. */
    void processOneSilentBlock();

    LoadedPlugin plugin;
};

} // namespace kelvo::test
