#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qo
{

/** Items of the "curve" choice: the domain in which gain reduction is smoothed. */
inline const juce::StringArray compressorCurves { "Lin", "Log" };

/** Items of the "oversampling" choices; item k runs the compressor at 2^k times the host rate. */
inline const juce::StringArray oversampling { "Off", "2x", "4x", "8x" };

namespace ParamID
{
    inline constexpr const char* stereoRatio = "stereoRatio";
    inline constexpr const char* midRatio = "midRatio";
    inline constexpr const char* sideRatio = "sideRatio";
} // namespace ParamID

/** Version hint of every parameter; raise it for parameters added in a later release. */
inline constexpr int parameterVersionHint = 1;

/** The 34 parameters in the order the host lists them. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameters();

} // namespace qo
