#include "PluginProcessor.h"

#include "Parameter.h"
#include "PluginParameter.h"
#include "StateValues.h"
#include "ValueTreeStreamCheck.h"
#include "editor/PluginEditor.h"

#include "resources/KelvoBinaryData.h"

#include <type_traits>

namespace
{
    /** The road works on the first two channels of every block, whatever the host's layout. */
    constexpr int processedChannels = 2;

    /** Gain ramps last 2 ms; the constant is single precision, as it always was. */
    constexpr float gainRampSeconds = 0.002f;

    /** The loudest sample the road takes in: +80 dBFS, far above any real signal. Below it, no
        filter, detector or gain on the road can overflow, whatever the settings. */
    constexpr float sampleCeiling = 1.0e4f;

    /** Fading the output out and back in when the oversampling factor changes takes this long
        each way. */
    constexpr double factorFadeSeconds = 0.001;

    /** A NaN or infinite sample from the host would ring on in every filter of the road: it is
        replaced by silence before anything else sees it. A finite one is held below the ceiling,
        so that a burst near the float limit cannot overflow the oversampling filters. */
    void sanitiseInput (juce::AudioBuffer<float>& buffer) noexcept
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = samples[i];
                samples[i] = std::isfinite (sample) ? juce::jlimit (-sampleCeiling, sampleCeiling, sample) : 0.0f;
            }
        }
    }

    /** The timer on which the parameter tree brings its values up to date; the framework keeps
        it a private base. */
    juce::Timer& flushTimerOf (juce::AudioProcessorValueTreeState& state) noexcept
    {
        // The one cast the language lets reach a private base. Were the base ever dropped, the
        // cast would quietly reinterpret the tree as a timer: the check makes that a build error.
        static_assert (std::is_base_of_v<juce::Timer, juce::AudioProcessorValueTreeState>,
                       "the parameter tree no longer flushes on a timer of its own");
        return (juce::Timer&) state;
    }

    /** Applies a gain that ramps sample by sample while its smoother moves. */
    void applySmoothedGain (juce::SmoothedValue<float>& smoother, juce::AudioBuffer<float>& buffer) noexcept
    {
        if (! smoother.isSmoothing() && smoother.getTargetValue() == 1.0f)
            return;

        smoother.applyGain (buffer, buffer.getNumSamples());
    }

    /** The framework's getRMSLevel (squares in single precision, their sum in double), with four
        partial sums instead of one running sum, so that the additions need not wait for each
        other; in double precision the two agree far below what the float result can show. */
    float rmsLevel (const juce::AudioBuffer<float>& buffer, int channel, int numSamples) noexcept
    {
        if (buffer.hasBeenCleared() || numSamples <= 0)
            return 0.0f;

        const auto* samples = buffer.getReadPointer (channel);
        double sums[4] = {};
        int i = 0;

        for (; i + 4 <= numSamples; i += 4)
            for (int k = 0; k < 4; ++k)
                sums[k] += samples[i + k] * samples[i + k];

        for (; i < numSamples; ++i)
            sums[0] += samples[i] * samples[i];

        return static_cast<float> (std::sqrt (((sums[0] + sums[1]) + (sums[2] + sums[3])) / numSamples));
    }

    /** Linear RMS of the first two channels; the right one repeats the left one when the block
        does not have exactly two channels. */
    void storeLevels (const juce::AudioBuffer<float>& buffer, juce::Atomic<float>& left, juce::Atomic<float>& right) noexcept
    {
        const auto numSamples = buffer.getNumSamples();
        const auto leftLevel = rmsLevel (buffer, 0, numSamples);
        const auto rightLevel = buffer.getNumChannels() == 2 ? rmsLevel (buffer, 1, numSamples) : leftLevel;
        left.set (leftLevel);
        right.set (rightLevel);
    }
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

CompressorSettings PluginProcessor::SectionParameters::snapshot() const noexcept
{
    return { threshold->get(), ratio->get(), knee->get(),  attack->get(),   release->get(),
             makeUp->get(),    wet->get(),   autoGain->get(), sidechain->get() };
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
      sideParameters (apvts, "side"),
      stereoSettings (stereoParameters.snapshot()),
      midSettings (midParameters.snapshot()),
      sideSettings (sideParameters.snapshot())
{
    // The tree would bring its parameter values up to date on a timer of its own, on the message
    // thread. A host may destroy the processor on another thread, and stopping a juce::Timer
    // does not wait for a callback under way: the update could run in a tree being taken apart.
    // Nothing reads the values from the tree between saves, and every save brings them up to
    // date first (copyState), so the timer is stopped here, long before its first tick.
    flushTimerOf (apvts).stopTimer();

    apvts.state.setProperty (PresetManager::presetNameProperty, "", nullptr);
    factoryPresets = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml));
    presetManager = std::make_unique<PresetManager> (apvts, factoryPresets);

    // Last, so that no report sees a processor still being built.
    latencyReporter = std::make_unique<LatencyReporter> (*this);
}

PluginProcessor::~PluginProcessor()
{
    // Before anything a report reads is gone.
    LatencyReporter::retire (std::move (latencyReporter));
}

const juce::String PluginProcessor::getName() const
{
    return "Kelvo Voro";
}

void PluginProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    maximumBlockSize = std::max (samplesPerBlock, 1);

    compressorDSP.prepare (newSampleRate, maximumBlockSize, processedChannels, 1 << (numOversamplers - 1));

    inputFifo.prepare (maximumBlockSize);
    outputFifo.prepare (maximumBlockSize);
    sampleRate.store (newSampleRate);

    const auto rampLength = static_cast<int> (std::floor (newSampleRate * static_cast<double> (gainRampSeconds)));
    inGainSmoother.reset (rampLength);
    outGainSmoother.reset (rampLength);
    inGainSmoother.setCurrentAndTargetValue (inGain->get());
    outGainSmoother.setCurrentAndTargetValue (outGain->get());
    takeSnapshots();

    for (size_t k = 0; k < oversamplers.size(); ++k)
    {
        auto& oversampler = oversamplers[k];
        oversampler.reset();
        oversampler.initProcessing (static_cast<size_t> (maximumBlockSize));
        oversampler.setUsingIntegerLatency (true);
        oversamplerLatencies[k].store (juce::roundToInt (oversampler.getLatencyInSamples()));
    }

    latenciesKnown.store (true);

    // Start at the current choice, so the first block does not count as a change.
    factorFadeLength = std::max (1, juce::roundToInt (newSampleRate * factorFadeSeconds));
    factorFadePosition = factorFadeLength;
    useOversampler (currentOversamplingChoice());

    if (juce::MessageManager::existsAndIsCurrentThread())
        reportLatency();
}

void PluginProcessor::releaseResources()
{
    compressorDSP.reset();

    for (auto& oversampler : oversamplers)
        oversampler.reset();
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // Only a prepared processor with a stereo block has anything to work with.
    if (maximumBlockSize == 0 || buffer.getNumChannels() < processedChannels)
        return;

    takeSnapshots();
    sanitiseInput (buffer);

    inputFifo.update (buffer);
    inGainSmoother.setTargetValue (inGain->get());
    applySmoothedGain (inGainSmoother, buffer);
    storeLevels (buffer, inputLevelLeft, inputLevelRight);

    compress (juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, processedChannels));
    gainReductionDb.set (compressorDSP.currentGainReductionDb);

    outGainSmoother.setTargetValue (outGain->get());
    applySmoothedGain (outGainSmoother, buffer);
    outputFifo.update (buffer);
    storeLevels (buffer, outputLevelLeft, outputLevelRight);
}

void PluginProcessor::takeSnapshots() noexcept
{
    stereoSettings = stereoParameters.snapshot();
    midSettings = midParameters.snapshot();
    sideSettings = sideParameters.snapshot();
    compressorDSP.curveIndex = juce::jlimit (0, qo::compressorCurves.size() - 1, curve->getIndex());
    compressorDSP.midSideModeOn = midSideMode->get();
    compressorDSP.midSideProcessOn = midSideProcess->get();
}

int PluginProcessor::currentOversamplingChoice() const noexcept
{
    return juce::jlimit (0, numOversamplers - 1, oversamplingChoice->getIndex());
}

void PluginProcessor::useOversampler (int choice) noexcept
{
    oversamplingIndex = choice;
    compressorDSP.setProcessingRate (sampleRate.load() * static_cast<double> (1 << choice));
}

void PluginProcessor::compress (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto target = currentOversamplingChoice();

    for (size_t start = 0; start < numSamples;)
    {
        const auto switching = target != oversamplingIndex;

        if (switching && factorFadePosition == 0)
        {
            // Every oversampler was prepared in prepareToPlay; the new one only needs its
            // filters cleared.
            oversamplers[static_cast<size_t> (target)].reset();
            useOversampler (target);
            continue;
        }

        // A host block longer than promised is taken in pieces the oversamplers were prepared
        // for, and a fade-out ends a piece where the factor is to change.
        auto length = std::min (static_cast<size_t> (maximumBlockSize), numSamples - start);

        if (switching)
            length = std::min (length, static_cast<size_t> (factorFadePosition));

        auto chunk = block.getSubBlock (start, length);
        compressAtCurrentFactor (chunk);
        applyFactorFade (chunk, switching);
        start += length;
    }
}

void PluginProcessor::compressAtCurrentFactor (juce::dsp::AudioBlock<float> chunk) noexcept
{
    if (oversamplingIndex == 0)
    {
        compressorDSP.process (chunk, stereoSettings, midSettings, sideSettings);
        return;
    }

    auto& oversampler = oversamplers[static_cast<size_t> (oversamplingIndex)];
    auto upsampled = oversampler.processSamplesUp (chunk);
    compressorDSP.process (upsampled, stereoSettings, midSettings, sideSettings);
    oversampler.processSamplesDown (chunk);
}

void PluginProcessor::applyFactorFade (juce::dsp::AudioBlock<float> chunk, bool fadingOut) noexcept
{
    if (! fadingOut && factorFadePosition == factorFadeLength)
        return;

    const auto numChannels = chunk.getNumChannels();

    for (size_t i = 0; i < chunk.getNumSamples(); ++i)
    {
        factorFadePosition = juce::jlimit (0, factorFadeLength, factorFadePosition + (fadingOut ? -1 : 1));

        // A raised cosine: it leaves silence gently, so the new factor's filters, which start
        // from silence several samples late, come in at next to no level.
        const auto phase = juce::MathConstants<float>::pi * static_cast<float> (factorFadePosition)
                           / static_cast<float> (factorFadeLength);
        const auto gain = 0.5f - 0.5f * std::cos (phase);

        for (size_t channel = 0; channel < numChannels; ++channel)
            chunk.getChannelPointer (channel)[i] *= gain;
    }
}

int PluginProcessor::latencyForChoice (int choice) const noexcept
{
    return oversamplerLatencies[static_cast<size_t> (juce::jlimit (0, numOversamplers - 1, choice))].load();
}

void PluginProcessor::reportLatency()
{
    if (! latenciesKnown.load())
        return;

    const auto latency = latencyForChoice (currentOversamplingChoice());

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

PluginProcessor::LatencyReporter::LatencyReporter (PluginProcessor& ownerToReport)
    : gate (std::make_shared<Gate> (ownerToReport))
{
    startTimer (50);
}

void PluginProcessor::LatencyReporter::retire (std::unique_ptr<LatencyReporter> reporter)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    // Without a message manager no timer runs.
    const auto onMessageThread = messageManager == nullptr || messageManager->isThisTheMessageThread();
    reporter->gate->close (! onMessageThread);
    reporter->stopTimer();

    // On the message thread no callback is running beside this, and a stopped timer is called no
    // more: the reporter goes at once. (Were this inside a report, a host destroying the plug-in
    // from there, that report would touch only the gate it holds: see the class comment.)
    if (onMessageThread)
        return;

    // The timer thread may have picked the timer just before it stopped, and the message thread
    // may be about to call it: a message posted now runs only after that call. Were the message
    // never delivered, dropping it deletes the reporter all the same.
    std::shared_ptr<LatencyReporter> lastReference (std::move (reporter));
    juce::MessageManager::callAsync ([lastReference]() mutable { lastReference.reset(); });
}

void PluginProcessor::LatencyReporter::timerCallback()
{
    // The report may end with the reporter deleted (a host that removes the plug-in when it
    // hears of the new latency): from here on only this reference to the gate is used.
    const auto keptGate = gate;

    if (auto* processor = keptGate->enter())
    {
        processor->reportLatency();
        keptGate->leave();
    }
}

PluginProcessor* PluginProcessor::LatencyReporter::Gate::enter()
{
    const std::lock_guard<std::mutex> counting (lock);

    if (owner != nullptr)
        ++reportsUnderWay;

    return owner;
}

void PluginProcessor::LatencyReporter::Gate::leave()
{
    {
        const std::lock_guard<std::mutex> counting (lock);
        --reportsUnderWay;
    }

    reportEnded.notify_all();
}

void PluginProcessor::LatencyReporter::Gate::close (bool waitForReportsUnderWay)
{
    std::unique_lock<std::mutex> counting (lock);
    owner = nullptr;

    if (waitForReportsUnderWay)
        reportEnded.wait (counting, [this] { return reportsUnderWay == 0; });
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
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
    if (sizeInBytes <= 0 || ! qo::isReadableValueTreeStream (data, static_cast<size_t> (sizeInBytes)))
        return;

    auto tree = juce::ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));

    // A tree of another type is not our state; taking it would lose the preset name and the tree type.
    if (tree.hasType (getPluginNameWithoutSpaces()) && qo::prepareStateForRestore (tree, apvts))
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
