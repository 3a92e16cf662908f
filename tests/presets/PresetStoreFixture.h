#pragma once

#include "ParameterChange.h"
#include "engine/PluginProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace kelvo::test
{

/** Every file and folder under a folder, with each file's content, so that a test can show that
    nothing was created, changed or removed. */
using FolderSnapshot = std::map<juce::String, juce::String>;
FolderSnapshot snapshotOf (const juce::File& folder);

/** The XML text of a preset file: a "KelvoComp" root holding the given parameter values. */
juce::String presetFileText (const juce::String& presetName, const std::map<juce::String, float>& values);

/** A processor with its preset store over an empty preset folder inside the test home. */
class PresetStoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The preset folder the test environment implies: $XDG_DATA_HOME/Kelvo Effect/Kelvo Voro. */
    static juce::File presetFolder();

    PresetManager& store() { return *processor->presetManager; }
    juce::AudioProcessorValueTreeState& parameters() { return processor->getState(); }

    float valueOf (const juce::String& id);
    void setValue (const juce::String& id, float value);

    juce::File writePresetFile (const juce::String& fileName, const juce::String& text);

    /** A host's save and restore of the whole plug-in state. */
    juce::MemoryBlock hostState();
    void restoreHostState (const juce::MemoryBlock& state);

    /** Another store on the processor's parameter tree, built on other factory presets. It lives
        until after the processor is gone, as the processor's own store does: a store never
        unregisters from the tree it listens to. */
    PresetManager& addStore (juce::ValueTree factoryPresets);

    std::unique_ptr<PluginProcessor> processor;

private:
    std::vector<std::unique_ptr<PresetManager>> extraStores;
};

} // namespace kelvo::test
