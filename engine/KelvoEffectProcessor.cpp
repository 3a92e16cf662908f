/*
 * Sets up the base processor with a stereo input and a stereo output, both enabled, and
 * oversamplers built with indices 0 to 3.
 */
#include "KelvoEffectProcessor.h"

KelvoEffectProcessor::KelvoEffectProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      oversamplers { StereoOversampler (0), StereoOversampler (1), StereoOversampler (2), StereoOversampler (3) }
{
}
