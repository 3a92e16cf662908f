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

} // namespace kelvo::test
