#pragma once

#include "PathProducer.h"

#include "engine/StereoSumFifo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** The spectrum display: a translucent dark panel with the spectra of the plug-in's input and
    output as two thin traces, the output's drawn over the input's.

    A 60 Hz timer drains both feeds while the component itself is visible; while it is hidden
    the blocks wait in the feeds (which then drop what they cannot hold). Message thread only. */
class SpectrumAnalyzer : public juce::Component, private juce::Timer
{
public:
    /** Both feeds and the sample rate belong to the processor and must outlive the analyser;
        the rate is read anew on every tick. `showGrid` is kept; no grid is drawn. */
    SpectrumAnalyzer (StereoSumFifo<juce::AudioBuffer<float>>* inputFifo,
                      StereoSumFifo<juce::AudioBuffer<float>>* outputFifo,
                      std::atomic<double>& sampleRate,
                      bool showGrid);
    ~SpectrumAnalyzer() override;

    void paint (juce::Graphics& g) override;

    /** One display tick: does nothing while hidden; otherwise runs both producers and repaints. */
    void timerCallback() override;

    /** Stops the analyser's own timer: its owner calls timerCallback() from a timer of the same
        rate that it runs anyway, and the message thread wakes once a tick instead of twice. */
    void leaveTicksToOwner();

    /** The bounds less 12 px at the top, 2 at the bottom and 32 at each side. */
    juce::Rectangle<int> getRenderArea() const;

    /** The render area less 4 px at the top and the bottom: where the traces are laid out. */
    juce::Rectangle<int> getAnalysisArea() const;

private:
    static constexpr int refreshRateHz = 60;
    static constexpr float traceCornerRadius = 10.0f;
    static constexpr float traceThickness = 1.0f;
    static constexpr juce::uint32 panelColour = 0x5011141A;
    static constexpr juce::uint32 inputTraceColour = 0xFF6F737B;
    static constexpr juce::uint32 outputTraceColour = 0xFFE79E79;

    void strokeTrace (juce::Graphics& g, const PathProducer& producer, juce::Colour colour) const;

    std::atomic<double>& sampleRate;
    [[maybe_unused]] bool showGrid; // kept for a grid under the traces; none is drawn yet
    PathProducer inputProducer;
    PathProducer outputProducer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
