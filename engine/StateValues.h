#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace qo
{

/** Readies a state tree from outside (a host's project, a preset file) to replace the parameter
    tree, so that the plug-in's next save reads back, in a fresh instance, as the same values and
    is saved there again as the same bytes. The framework binds a parameter to every child that
    carries its id, whatever the child's type, so every such child counts here.

    The tree must have passed the check of its source first (isReadableValueTreeStream for a
    host's state, isReadableStateXml for a preset file's text), which sees to its size and to its
    names and texts. Refuses the tree (returns false and leaves it untouched) when a child holds a
    value that is not a finite number (the framework would hand a NaN or an infinity to the
    parameter as it is, and every later block would compute with it). Otherwise the tree is made
    to hold the values the parameters will use, since the framework sets the parameters but
    writes back only what moves them: a value outside its parameter's range is clamped into the
    range, a value between two steps is snapped, and a parameter whose child has no value, or that
    has no child at all, gets its default, which is what the framework gives it. A tree that even
    then would not be saved as bytes that read back as itself is refused as well. */
bool prepareStateForRestore (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);

/** The parameters whose value replacing the parameter tree with `prepared` (a tree that
    prepareStateForRestore took) moves: the framework sets a parameter from each child that
    carries its id, in turn, and a value equal to the one in use leaves it alone. */
std::vector<juce::RangedAudioParameter*> parametersMovedBy (juce::ValueTree prepared,
                                                            juce::AudioProcessorValueTreeState& parameters);

} // namespace qo
