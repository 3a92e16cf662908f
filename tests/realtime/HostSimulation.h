#pragma once

#include "ParameterChange.h"
#include "engine/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace kelvo::test
{

/** The switches that choose a road through processBlock. */
struct Road
{
    int oversampling = 0; // 0 "Off" .. 3 "8x"
    int curve = 1;        // 0 "Lin", 1 "Log"
    bool midSide = false;
    bool process = false;

    static constexpr int numRoads = 4 * 2 * 2 * 2;

    /** Road number n (0 .. numRoads - 1): every combination once. */
    static Road number (int n)
    {
        Road road;
        road.oversampling = n % 4;
        road.curve = (n / 4) % 2;
        road.midSide = (n / 8) % 2 == 1;
        road.process = (n / 16) % 2 == 1;
        return road;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Road& road)
{
    static const char* const factors[] = { "Off", "2x", "4x", "8x" };
    return os << "oversampling " << factors[road.oversampling] << ", curve " << (road.curve == 0 ? "Lin" : "Log")
              << ", " << (road.midSide ? "mid/side" : "stereo") << (road.process ? ", side shown" : "");
}

/** Changes parameters the way a host does: normalised values through setValueNotifyingHost. */
class HostParameters
{
public:
    explicit HostParameters (PluginProcessor& processorToDrive) : processor (processorToDrive) {}

    juce::RangedAudioParameter& get (const juce::String& id) { return parameterOf (processor, id); }

    /** Sets a parameter to a value in its own units (an item index for a choice, 0 or 1 for a switch). */
    void set (const juce::String& id, float value) { setParameterValue (processor, id, value); }

    void setRoad (const Road& road)
    {
        set ("oversampling", static_cast<float> (road.oversampling));
        set ("curve", static_cast<float> (road.curve));
        set ("midSideMode", road.midSide ? 1.0f : 0.0f);
        set ("midSideProcess", road.process ? 1.0f : 0.0f);
    }

    /** Moves every section setting and both gains to random points of their travel; thresholds
        and ratios stay where the test signal gets compressed. */
    void randomiseSettings (juce::Random& random)
    {
        for (const auto* section : { "stereo", "mid", "side" })
        {
            const juce::String prefix (section);
            set (prefix + "Threshold", -40.0f + 30.0f * random.nextFloat());
            setNormalised (prefix + "Ratio", 0.2f + 0.8f * random.nextFloat());

            for (const auto* name : { "Knee", "Attack", "Release", "MakeUp", "Wet", "AutoGain", "Sidechain" })
                setNormalised (prefix + name, random.nextFloat());
        }

        setNormalised ("inGain", 0.3f + 0.4f * random.nextFloat());
        setNormalised ("outGain", 0.3f + 0.4f * random.nextFloat());
    }

    void setNormalised (const juce::String& id, float normalised) { get (id).setValueNotifyingHost (normalised); }

private:
    PluginProcessor& processor;
};

/** A stereo test signal that keeps the compressor busy: detuned tones whose level wanders
    between quiet and loud, with a little noise. */
class TestSignal
{
public:
    explicit TestSignal (double sampleRateToUse) : sampleRate (sampleRateToUse) {}

    void fill (juce::AudioBuffer<float>& buffer, int numSamples, juce::Random& random)
    {
        for (int i = 0; i < numSamples; ++i, ++position)
        {
            const auto t = static_cast<double> (position) / sampleRate;
            const auto level = 0.05 + 0.6 * (0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 0.7 * t));
            const auto left = level * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t);
            const auto right = level * std::sin (juce::MathConstants<double>::twoPi * 331.0 * t);
            const auto noise = 0.01f * (random.nextFloat() - 0.5f);
            buffer.setSample (0, i, static_cast<float> (left) + noise);
            buffer.setSample (1, i, static_cast<float> (right) - noise);
        }
    }

    /** Puts a NaN, an infinity or a denormal somewhere in the block, as a faulty host might. */
    static void spoil (juce::AudioBuffer<float>& buffer, int numSamples, juce::Random& random)
    {
        if (numSamples == 0)
            return;

        static const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min() };
        buffer.setSample (random.nextInt (2), random.nextInt (numSamples), bad[random.nextInt (4)]);
    }

private:
    double sampleRate;
    juce::int64 position = 0;
};

/** True when every sample of the first numSamples of the buffer is finite. */
inline bool allFinite (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

} // namespace kelvo::test
