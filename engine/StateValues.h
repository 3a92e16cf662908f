#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qo
{

/** Readies a state tree from outside (a host's project, a preset file) to replace the parameter
    tree. Refuses it (returns false and leaves it untouched) when any parameter value in it is not
    a finite number: the framework would hand a NaN or an infinity to the parameter as it is, and
    every later block would compute with it. Otherwise a value outside its parameter's range is
    clamped into the range in the tree itself, so that the next save holds the value the plug-in
    uses (the framework clamps the parameter but leaves the tree as it came). */
bool prepareStateForRestore (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);

/** Readies a copy of the parameter tree to be saved: a value that is not a finite number (what a
    host's NaN leaves in the tree) is stored as the parameter's default, so that the plug-in never
    writes a state it would refuse to read back. */
void prepareStateForSaving (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);

} // namespace qo
