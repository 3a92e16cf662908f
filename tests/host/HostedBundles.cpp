/*
 * Loads the built VST3 and LV2 bundles through the framework's plug-in hosting and lets tests
 * reach them as a host does. They can find a hosted parameter by our own id, convert between host
 * values and the plug-in's units, and read or splice the plug-in's part of a host's saved state. A
 * problem is reported as a test failure, and the function then returns a null, empty or invalid
 * result, which callers check. HostedPluginTest loads one instance per test in SetUp and releases
 * it in TearDown.
 */
#include "HostedBundles.h"

#include "TestEnvironment.h"
#include "engine/PluginProcessor.h"

#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace kelvo::test
{
namespace
{
    /** Makes the built LV2 bundle visible in the (temporary) user's ~/.lv2, where the framework's
        LV2 host looks for plug-ins. */
    void linkLv2BundleIntoHome()
    {
        const juce::File bundle (KELVO_LV2_BUNDLE);
        const auto userLv2 = JuceEnvironment::getHome().getChildFile (".lv2");
        const auto link = userLv2.getChildFile (bundle.getFileName());

        // The link is made only when it is missing, so a later load in the same home reuses it;
        // ASSERT_* needs a void function, and a failure returns from this one only.
        if (! link.exists())
        {
            ASSERT_TRUE (userLv2.createDirectory());
            ASSERT_TRUE (bundle.createSymbolicLink (link, true));
        }
    }

    /** The plug-in's own parameter ranges by id, read once from a processor of its own: tests
        poll hosted values, and a processor for every reading would cost far more than the host. */
    const std::map<juce::String, juce::NormalisableRange<float>>& pluginRanges()
    {
        // A function-local static is built once, on first use, from one reference processor.
        static const auto ranges = []
        {
            std::map<juce::String, juce::NormalisableRange<float>> byId;
            PluginProcessor reference;

            // Only ranged parameters enter the map; at() in hostedValueInPluginUnits throws for an
            // id missing here.
            for (auto* each : reference.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (each))
                    byId.emplace (ranged->paramID, ranged->getNormalisableRange());

            return byId;
        }();

        return ranges;
    }

    /** What precedes the plug-in's state text in an LV2 host's saved state. */
    constexpr const char* lv2StateTextKey = "StateString> \"";
} // namespace

// Example: a hash of -1 is cast to 0xffffffff and masked to 0x7fffffff, which gives the id
// "2147483647".
juce::String hostIdFor (Format kind, const juce::String& id)
{
    // VST3 hosts see a hash of the id, kept positive for hosts that need it.
    if (kind == Format::vst3)
        return juce::String (static_cast<uint32_t> (id.hashCode()) & 0x7fffffffu);

    return juce::String ("des:") + KELVO_LV2_URI + ":" + id;
}

std::string formatName (const ::testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "LV2";
}

std::ostream& operator<< (std::ostream& os, Format kind)
{
    return os << (kind == Format::vst3 ? "VST3" : "LV2");
}

LoadedPlugin loadBundle (Format kind, double sampleRate, int blockSize)
{
    LoadedPlugin loaded;
    juce::String identifier;

    // VST3 is found by its bundle path, LV2 by its URI, after the bundle is linked where the LV2
    // host searches.
    if (kind == Format::vst3)
    {
        loaded.format = std::make_unique<juce::VST3PluginFormat>();
        identifier = KELVO_VST3_BUNDLE;
    }
    else
    {
        linkLv2BundleIntoHome();
        loaded.format = std::make_unique<juce::LV2PluginFormat>();
        identifier = KELVO_LV2_URI;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    loaded.format->findAllTypesForFile (types, identifier);

    // Exactly one description is expected; otherwise the format is kept and the instance stays
    // null.
    if (types.size() != 1)
    {
        ADD_FAILURE() << "expected one plug-in in " << identifier << ", found " << types.size();
        return loaded;
    }

    juce::String error;
    loaded.instance = loaded.format->createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    // EXPECT rather than ASSERT, so the host's error text is printed and the result is still
    // returned, null or not.
    EXPECT_NE (loaded.instance, nullptr) << error;
    return loaded;
}

juce::String lv2BundleDescription()
{
    return juce::File (KELVO_LV2_BUNDLE).getChildFile ("dsp.ttl").loadFileAsString();
}

juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, Format kind,
                                                    const juce::String& id)
{
    const auto hostId = hostIdFor (kind, id);

    // Only hosted parameters carry an id to compare; the first match wins.
    for (auto* parameter : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == hostId)
                return parameter;

    ADD_FAILURE() << "no hosted parameter " << hostId;
    return nullptr;
}

juce::NormalisableRange<float> hostRangeFor (Format kind, const juce::String& id)
{
    // LV2 hosts move the control port linearly between the minimum and maximum of the bundle's
    // description.
    if (kind == Format::lv2)
    {
        const auto description = lv2BundleDescription();
        // The entry runs from the line "plug:<id>" to the next blank line. A key that is missing
        // gives an empty string, which reads as 0, so a missing range becomes {0, 0} and fails the
        // check below.
        const auto entry = description.fromFirstOccurrenceOf ("\nplug:" + id + "\n", false, false)
                               .upToFirstOccurrenceOf ("\n\n", false, false);
        const auto minimum = entry.fromFirstOccurrenceOf ("lv2:minimum", false, false).getFloatValue();
        const auto maximum = entry.fromFirstOccurrenceOf ("lv2:maximum", false, false).getFloatValue();
        EXPECT_LT (minimum, maximum) << "no range for " << id << " in the LV2 description";
        return { minimum, maximum };
    }

    // VST3 hosts exchange the plug-in's own normalised values, skewed as the plug-in skews them:
    // start, end, interval and the skew that puts a value mid-travel.
    const auto skewedRange = [] (float start, float end, float interval, float centre)
    {
        // Solves convertTo0to1(centre) = 0.5. Ratio example: (10 - 1) / 30 = 0.3 and log 0.5 / log
        // 0.3 ≈ 0.576, and 0.3 raised to 0.576 is 0.5.
        const auto skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
        return juce::NormalisableRange<float> (start, end, interval, skew);
    };

    if (id.endsWith ("Threshold"))
        return { -40.0f, 0.0f, 0.01f };
    if (id.endsWith ("Ratio"))
        return skewedRange (1.0f, 31.0f, 0.01f, 10.0f);
    if (id.endsWith ("Knee"))
        return { 0.0f, 9.0f, 0.01f };
    // 10^1.5 ≈ 31.62 is the upper end of the make-up range.
    if (id.endsWith ("MakeUp"))
        return { 1.0f, std::pow (10.0f, 1.5f), 0.01f };
    if (id.endsWith ("Attack") || id.endsWith ("Release"))
        return skewedRange (0.1f, 1000.0f, 0.1f, 50.0f);
    // AutoGain also ends in "Gain", so it is excluded here and falls through to the checks below.
    if (id.endsWith ("Gain") && ! id.endsWith ("AutoGain"))
        return skewedRange (0.0f, 4.0f, 0.01f, 1.0f);
    if (id.endsWith ("Wet"))
        return { 0.0f, 1.0f, 0.01f };
    if (id.endsWith ("Sidechain"))
        return skewedRange (20.0f, 350.0f, 0.1f, 200.0f);
    // An interval of 1 makes these two choices stepped: two values for curve, four for
    // oversampling.
    if (id == "curve")
        return { 0.0f, 1.0f, 1.0f };
    if (id == "oversampling")
        return { 0.0f, 3.0f, 1.0f };

    // An unknown id gets a default-constructed range.
    ADD_FAILURE() << "no VST3 range known for " << id;
    return {};
}

juce::String pluginStateText (Format kind, const juce::MemoryBlock& hostState)
{
    // A VST3 host keeps the text in the IComponent element of its XML, an LV2 host as the
    // StateString property of its description of the plug-in.
    juce::String text;

    if (kind == Format::vst3)
    {
        // The host's state is the framework's binary XML; the text is trimmed of the whitespace
        // around it.
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
            if (const auto* component = xml->getChildByName ("IComponent"))
                text = component->getAllSubText().trim();
    }
    else
    {
        // The text runs from the key to the next quote; a key that is missing yields empty text.
        text = hostState.toString().fromFirstOccurrenceOf (lv2StateTextKey, false, false).upToFirstOccurrenceOf ("\"", false, false);
    }

    if (text.isEmpty())
        ADD_FAILURE() << "no plug-in state in the " << kind << " host's state";

    return text;
}

juce::MemoryBlock withPluginStateText (Format kind, const juce::MemoryBlock& hostState, const juce::MemoryBlock& text)
{
    if (kind == Format::vst3)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));

        if (xml == nullptr)
        {
            ADD_FAILURE() << "the VST3 host's state is not its XML";
            return {};
        }

        // Every old IComponent element is deleted before one new one is made, so a reader finds
        // exactly one.
        xml->deleteAllChildElementsWithTagName ("IComponent");
        xml->createNewChildElement ("IComponent")->addTextElement (text.toString());
        juce::MemoryBlock replaced;
        juce::AudioProcessor::copyXmlToBinary (*xml, replaced);
        return replaced;
    }

    // Spliced as bytes: the text may be damaged into anything.
    const std::string saved (static_cast<const char*> (hostState.getData()), hostState.getSize());
    const std::string key (lv2StateTextKey);
    // A key that is missing makes end npos too, so both misses share one failure.
    const auto start = saved.find (key);
    const auto end = start == std::string::npos ? start : saved.find ('"', start + key.size());

    if (end == std::string::npos)
    {
        ADD_FAILURE() << "no state text in the LV2 host's state";
        return {};
    }

    // Keeps the bytes up to and including the key, then the new text, then everything from the
    // closing quote on, so the quote survives: for `StateString> "abc"x` and text "Z" the result
    // is `StateString> "Z"x`.
    juce::MemoryBlock replaced (saved.data(), start + key.size());
    replaced.append (text.getData(), text.getSize());
    replaced.append (saved.data() + end, saved.size() - end);
    return replaced;
}

juce::MemoryBlock withPluginStateText (Format kind, const juce::MemoryBlock& hostState, const juce::String& text)
{
    // strlen takes the UTF-8 bytes up to the first null, without the terminator.
    return withPluginStateText (kind, hostState, juce::MemoryBlock (text.toRawUTF8(), std::strlen (text.toRawUTF8())));
}

juce::MemoryBlock pluginStateWith (const std::map<juce::String, juce::var>& values)
{
    // A new processor's tree holds every parameter at its default; the values are set as given,
    // unchecked against any range.
    PluginProcessor processor;
    auto state = processor.getState().copyState();

    for (const auto& [id, value] : values)
        state.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);

    juce::MemoryOutputStream stream;
    state.writeToStream (stream);
    return stream.getMemoryBlock();
}

juce::ValueTree pluginStateInHostState (Format kind, const juce::MemoryBlock& hostState)
{
    const auto text = pluginStateText (kind, hostState);
    juce::MemoryBlock pluginState;

    // The empty case has already been reported by pluginStateText.
    if (text.isEmpty())
        return {};

    // Decodes the framework's "<byte count>.<digits>" text.
    if (! pluginState.fromBase64Encoding (text))
    {
        ADD_FAILURE() << "the " << kind << " host's state text is not base64: " << text;
        return {};
    }

    // The VST3 wrapper's own data follows the tree, which the reader leaves alone.
    return juce::ValueTree::readFromData (pluginState.getData(), pluginState.getSize());
}

float hostedValueInPluginUnits (Format kind, const juce::String& id, const juce::AudioProcessorParameter& hosted)
{
    // LV2 spans the description's range linearly. VST3 clamps to 0..1, maps with the plug-in's own
    // range and snaps to a legal step.
    if (kind == Format::lv2)
        return hostRangeFor (kind, id).convertFrom0to1 (hosted.getValue());

    const auto& range = pluginRanges().at (id);
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, hosted.getValue())));
}

juce::AudioBuffer<float> renderThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                        const std::vector<int>& blockSizes)
{
    // The output starts as a copy of the input, so its length and extra channels match. Only
    // channels 0 and 1 are processed, so the input needs at least two. blockSizes must be
    // non-empty with every entry positive, or position never advances.
    juce::AudioBuffer<float> output (input);
    juce::AudioBuffer<float> block (2, *std::max_element (blockSizes.begin(), blockSizes.end()));
    juce::MidiBuffer midi;
    int position = 0;

    for (size_t k = 0; position < input.getNumSamples(); ++k)
    {
        // Sizes cycle and the last block is cut short: for {512, 100} and 1000 samples the blocks
        // are 512, 100 and 388.
        const auto length = std::min (blockSizes[k % blockSizes.size()], input.getNumSamples() - position);
        // The buffer was allocated at the largest size, and avoidReallocating keeps setSize from
        // allocating again.
        block.setSize (2, length, false, false, true);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, position, length);

        // The MIDI buffer stays empty; only audio passes.
        plugin.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, position, block, channel, 0, length);

        position += length;
    }

    return output;
}

void processSilentBlock (juce::AudioPluginInstance& plugin)
{
    // Two channels of hostBlock samples, cleared so the block carries only parameter changes.
    juce::AudioBuffer<float> silence (2, hostBlock);
    silence.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (silence, midi);
}

void setHostedValue (juce::AudioPluginInstance& plugin, Format kind, const juce::String& id, float value)
{
    // A missing parameter is already reported by findHostedParameter, and then nothing is set.
    if (auto* hosted = findHostedParameter (plugin, kind, id))
        hosted->setValueNotifyingHost (hostRangeFor (kind, id).convertTo0to1 (value));
}

void HostedPluginTest::SetUp()
{
    // ASSERT_NE in SetUp skips the test body when loading failed.
    plugin = loadBundle (GetParam());
    ASSERT_NE (plugin.instance, nullptr);
}

void HostedPluginTest::TearDown()
{
    // Only a loaded instance is released; the instance is reset here, while the format that loaded
    // it still exists.
    if (plugin.instance != nullptr)
        plugin.instance->releaseResources();

    plugin.instance.reset();
}

juce::AudioProcessorParameter& HostedPluginTest::parameter (const juce::String& id)
{
    auto* found = findHostedParameter (instance(), GetParam(), id);

    // A reference cannot be null, so the test, already failed, is stopped by throwing.
    if (found == nullptr)
        throw std::runtime_error ("missing parameter");

    return *found;
}

void HostedPluginTest::prepare (double sampleRate, int blockSize)
{
    // The two-in, two-out layout and rate are set before prepareToPlay, which reads them.
    instance().setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance().prepareToPlay (sampleRate, blockSize);
}

void HostedPluginTest::setReal (const juce::String& id, float value)
{
    setHostedValue (instance(), GetParam(), id, value);
}

void HostedPluginTest::processOneSilentBlock()
{
    processSilentBlock (instance());
}

} // namespace kelvo::test
