#pragma once

#include "KelvoCompressorDSP.h"
#include "KelvoEffectProcessor.h"

#include <condition_variable>
#include <memory>
#include <mutex>

/** The processor the host drives: owns the parameter tree and the compressor engine. */
class PluginProcessor : public KelvoEffectProcessor,
                        private juce::AudioProcessorValueTreeState::Listener
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState& getState() override;
    juce::String getPluginNameWithoutSpaces() const override;

    /** Gain of the shown compressor stage at the last sample of the last block, in dB. */
    juce::Atomic<float> gainReductionDb { 0.0f };

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void takeSnapshots() noexcept;
    int currentOversamplingChoice() const noexcept;
    void useOversampler (int choice) noexcept;
    void compress (juce::dsp::AudioBlock<float> block) noexcept;
    void compressAtCurrentFactor (juce::dsp::AudioBlock<float> chunk) noexcept;
    void applyFactorFade (juce::dsp::AudioBlock<float> chunk, bool fadingOut) noexcept;
    void reportLatency();
    int latencyForChoice (int choice) const noexcept;

    /** The nine parameters of one compressor section. */
    struct SectionParameters
    {
        SectionParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix);

        /** The section's settings for the next block. Every parameter refuses a value that is not
            a number, so each is read as it stands. */
        CompressorSettings snapshot() const noexcept;

        juce::AudioParameterFloat* threshold;
        juce::AudioParameterFloat* ratio;
        juce::AudioParameterFloat* knee;
        juce::AudioParameterFloat* attack;
        juce::AudioParameterFloat* release;
        juce::AudioParameterFloat* makeUp;
        juce::AudioParameterFloat* wet;
        juce::AudioParameterBool* autoGain;
        juce::AudioParameterFloat* sidechain;
    };

    juce::AudioProcessorValueTreeState apvts;

    juce::AudioParameterFloat* inGain;
    juce::AudioParameterFloat* outGain;
    juce::AudioParameterChoice* oversamplingChoice;
    juce::AudioParameterBool* midSideMode;
    juce::AudioParameterBool* midSideProcess;
    juce::AudioParameterChoice* curve;
    SectionParameters stereoParameters;
    SectionParameters midParameters;
    SectionParameters sideParameters;

    qo::KelvoCompressorDSP compressorDSP;
    CompressorSettings stereoSettings;
    CompressorSettings midSettings;
    CompressorSettings sideSettings;

    /** The factory presets parsed from the embedded XML, shared with the preset store. */
    juce::ValueTree factoryPresets;

    int maximumBlockSize = 0;

    /** A new oversampling factor restarts its filters from silence, several samples late:
        switched at once, the output would drop out and jump. So the output fades out at the old
        factor, the factor changes while the output is silent, and the output fades back in. The
        position runs from 0 (silent) to the fade's length (full level). */
    int factorFadeLength = 1;
    int factorFadePosition = 1;

    /** Latency of each oversampler in host samples, known once prepared. Written by
        prepareToPlay, read by the message thread's latency check. */
    std::array<std::atomic<int>, numOversamplers> oversamplerLatencies {};
    std::atomic<bool> latenciesKnown { false };

    /** Keeps the latency the host sees in step with the "oversampling" choice. The choice can
        change on any thread, the audio thread included, but hosts must only hear of a new
        latency from the message thread, so a timer there compares and reports.

        A host may destroy the processor on a thread of its own while the message thread runs
        the timer (the LV2 wrapper on Linux does), and stopping a juce::Timer does not wait for a
        callback that is already running or about to run. So the processor closes the reporter's
        gate first: a destruction off the message thread waits for a report under way to end,
        which it can do, since telling the processor's listeners does not call the host there (the
        VST3 wrapper tells its host from a message of its own; the LV2 wrapper keeps a copy). A
        destruction on the message thread waits for nothing, since no report can be running beside
        it there. No lock is held across a report, and the reporter itself is deleted where no
        callback of its timer can still be running.

        A host must not destroy the processor from inside a report, and no wrapper built here
        gives it the chance, since none calls its host from there. The reporter would get through
        it (it waits for nothing and then touches only the gate it holds), but the framework's
        setLatencySamples would not: it goes on to the listeners it has not yet told, every
        wrapper adds one, and it reads them from the destroyed processor. */
    class LatencyReporter : private juce::Timer
    {
    public:
        explicit LatencyReporter (PluginProcessor& ownerToReport);

        /** Ends every report to the processor and has the reporter deleted where no callback of
            its timer can still be running. Any thread; see the class comment for what it waits
            for. */
        static void retire (std::unique_ptr<LatencyReporter> reporter);

    private:
        /** Lets reports through to the processor until closed. Shared with each report under
            way, so that a report the reporter is deleted under still has it. */
        class Gate
        {
        public:
            explicit Gate (PluginProcessor& ownerToReport) : owner (&ownerToReport) {}

            /** The processor, counted as being reported to; null once closed. */
            PluginProcessor* enter();
            void leave();

            /** No report starts after this; with `waitForReportsUnderWay`, returns once the
                reports already under way have ended. */
            void close (bool waitForReportsUnderWay);

        private:
            std::mutex lock; // held only to count, never across a report
            std::condition_variable reportEnded;
            PluginProcessor* owner;
            int reportsUnderWay = 0;
        };

        void timerCallback() override;

        std::shared_ptr<Gate> gate;
    };

    std::unique_ptr<LatencyReporter> latencyReporter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
