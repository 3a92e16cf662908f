/*
 * Runs two path producers, one on the input feed and one on the output feed, on each display tick,
 * and strokes their paths over a translucent panel. Ticks come from the analyser's own timer
 * unless leaveTicksToOwner stops it; after that the owner must call timerCallback.
 */
#include "Analyzer.h"

SpectrumAnalyzer::SpectrumAnalyzer (StereoSumFifo<juce::AudioBuffer<float>>* inputFifo,
                                    StereoSumFifo<juce::AudioBuffer<float>>* outputFifo,
                                    std::atomic<double>& processorSampleRate,
                                    bool shouldShowGrid) :
    sampleRate (processorSampleRate),
    showGrid (shouldShowGrid),
    inputProducer (*inputFifo),
    outputProducer (*outputFifo)
{
    startTimerHz (refreshRateHz);
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::leaveTicksToOwner()
{
    // Once this timer is stopped, nothing in this class starts it again.
    stopTimer();
}

juce::Rectangle<int> SpectrumAnalyzer::getRenderArea() const
{
    auto area = getLocalBounds();
    area.removeFromTop (12);
    area.removeFromBottom (2);
    area.removeFromLeft (32);
    area.removeFromRight (32);
    return area;
}

juce::Rectangle<int> SpectrumAnalyzer::getAnalysisArea() const
{
    auto area = getRenderArea();
    area.removeFromTop (4);
    area.removeFromBottom (4);
    return area;
}

void SpectrumAnalyzer::timerCallback()
{
    // Only the analyser's own flag counts, not whether a parent is showing.
    if (! isVisible())
        return;

    const auto area = getAnalysisArea().toFloat();
    // The rate is read once so that both producers lay out their frames with the same rate.
    const auto rate = sampleRate.load();
    inputProducer.process (area, rate);
    outputProducer.process (area, rate);
    repaint();
}

void SpectrumAnalyzer::paint (juce::Graphics& g)
{
    // The panel colour is translucent, so whatever lies behind the analyser shows through.
    g.fillAll (juce::Colour (panelColour));

    strokeTrace (g, inputProducer, juce::Colour (inputTraceColour));
    strokeTrace (g, outputProducer, juce::Colour (outputTraceColour));
}

void SpectrumAnalyzer::strokeTrace (juce::Graphics& g, const PathProducer& producer, juce::Colour colour) const
{
    // Producers lay their paths out with x starting at 0, so each path is shifted by the analysis
    // area's origin before it is stroked.
    const auto origin = getAnalysisArea().getPosition().toFloat();
    auto trace = producer.getPath();
    trace.applyTransform (juce::AffineTransform::translation (origin));

    g.setColour (colour);
    g.strokePath (trace.createPathWithRoundedCorners (traceCornerRadius), juce::PathStrokeType (traceThickness));
}
