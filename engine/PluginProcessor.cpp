#include "PluginProcessor.h"

#include "Parameter.h"
#include "PluginParameter.h"
#include "ValueTreeStreamCheck.h"

#include <BinaryData.h>

namespace
{
    /** Gain ramps last 2 ms; the constant is single precision, as it always was. */
    constexpr float gainRampSeconds = 0.002f;
} // namespace

PluginProcessor::SectionParameters::SectionParameters (juce::AudioProcessorValueTreeState& state,
                                                       const juce::String& prefix)
    : threshold (qo::getFloatParameter (state, prefix + "Threshold")),
      ratio (qo::getFloatParameter (state, prefix + "Ratio")),
      knee (qo::getFloatParameter (state, prefix + "Knee")),
      attack (qo::getFloatParameter (state, prefix + "Attack")),
      release (qo::getFloatParameter (state, prefix + "Release")),
      makeUp (qo::getFloatParameter (state, prefix + "MakeUp")),
      wet (qo::getFloatParameter (state, prefix + "Wet")),
      autoGain (qo::getBoolParameter (state, prefix + "AutoGain")),
      sidechain (qo::getFloatParameter (state, prefix + "Sidechain"))
{
}

PluginProcessor::PluginProcessor()
    : apvts (*this, nullptr, getPluginNameWithoutSpaces(), qo::createParameters()),
      inGain (qo::getFloatParameter (apvts, "inGain")),
      outGain (qo::getFloatParameter (apvts, "outGain")),
      oversamplingChoice (qo::getChoiceParameter (apvts, "oversampling")),
      midSideMode (qo::getBoolParameter (apvts, "midSideMode")),
      midSideProcess (qo::getBoolParameter (apvts, "midSideProcess")),
      curve (qo::getChoiceParameter (apvts, "curve")),
      stereoParameters (apvts, "stereo"),
      midParameters (apvts, "mid"),
      sideParameters (apvts, "side")
{
    apvts.state.setProperty (PresetManager::presetNameProperty, "", nullptr);
    factoryPresets = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml));
    presetManager = std::make_unique<PresetManager> (apvts, factoryPresets);
}

PluginProcessor::~PluginProcessor() = default;

const juce::String PluginProcessor::getName() const
{
    return "Kelvo Voro";
}

void PluginProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate.store (newSampleRate);

    const auto rampSteps = static_cast<int> (std::floor (newSampleRate * static_cast<double> (gainRampSeconds)));
    inGainSmoother.reset (rampSteps);
    outGainSmoother.reset (rampSteps);
    inGainSmoother.setCurrentAndTargetValue (inGain->get());
    outGainSmoother.setCurrentAndTargetValue (outGain->get());

    for (auto& oversampler : oversamplers)
    {
        oversampler.reset();
        oversampler.initProcessing (static_cast<size_t> (samplesPerBlock));
        oversampler.setUsingIntegerLatency (true);
    }
}

void PluginProcessor::releaseResources()
{
    for (auto& oversampler : oversamplers)
        oversampler.reset();
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool PluginProcessor::hasEditor() const { return true; }

int PluginProcessor::getNumPrograms() { return 1; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram (int) {}
const juce::String PluginProcessor::getProgramName (int) { return {}; }
void PluginProcessor::changeProgramName (int, const juce::String&) {}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState flushes values the host set since the tree's last timer tick.
    juce::MemoryOutputStream stream (destData, false);
    apvts.copyState().writeToStream (stream);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0 || ! qo::isCompleteValueTreeStream (data, static_cast<size_t> (sizeInBytes)))
        return;

    auto tree = juce::ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));

    // A tree of another type is not our state; taking it would lose the preset name and the tree type.
    if (tree.hasType (getPluginNameWithoutSpaces()))
        apvts.replaceState (tree);
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() && layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessorValueTreeState& PluginProcessor::getState()
{
    return apvts;
}

juce::String PluginProcessor::getPluginNameWithoutSpaces() const
{
    // The type of every saved state and preset file; it keeps the plug-in's original name.
    return "KelvoComp";
}

void PluginProcessor::parameterChanged (const juce::String&, float) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
