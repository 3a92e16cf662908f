#pragma once

namespace kelvo::test
{

/** Every parameter id, in the order the plug-in publishes them to the host. */
inline const char* const parameterIds[] = {
    "inGain", "curve", "midSideMode", "midSideProcess", "oversampling", "OverSampling", "stereoThreshold",
    "stereoRatio", "stereoKnee", "stereoAttack", "stereoRelease", "stereoMakeUp", "stereoWet", "stereoAutoGain",
    "stereoSidechain", "midThreshold", "midRatio", "midKnee", "midAttack", "midRelease", "midMakeUp", "midWet",
    "midAutoGain", "midSidechain", "sideThreshold", "sideRatio", "sideKnee", "sideAttack", "sideRelease",
    "sideMakeUp", "sideWet", "sideAutoGain", "sideSidechain", "outGain"
};

/** The ids of the float parameters, in the same order: every one but the choices and switches. */
inline const char* const floatParameterIds[] = {
    "inGain", "stereoThreshold", "stereoRatio", "stereoKnee", "stereoAttack", "stereoRelease", "stereoMakeUp",
    "stereoWet", "stereoSidechain", "midThreshold", "midRatio", "midKnee", "midAttack", "midRelease", "midMakeUp",
    "midWet", "midSidechain", "sideThreshold", "sideRatio", "sideKnee", "sideAttack", "sideRelease", "sideMakeUp",
    "sideWet", "sideSidechain", "outGain"
};

} // namespace kelvo::test
