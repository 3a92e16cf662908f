/*
 * Holds the helpers the preset tests share. snapshotOf records every entry below a folder, keyed
 * by its relative path, so two snapshots compare equal only when nothing was added, changed or
 * removed. presetFileText builds the XML of a preset file. The fixture wipes the preset folder
 * before the processor is built and again after everything is torn down, so each test starts from
 * an empty folder.
 */
#include "PresetStoreFixture.h"

#include "TestEnvironment.h"

namespace kelvo::test
{

FolderSnapshot snapshotOf (const juce::File& folder)
{
    FolderSnapshot snapshot;

    // The search recurses, but symlinked folders are not entered.
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no))
    {
        const auto path = entry.getRelativePathFrom (folder);
        // Folders get a marker instead of content, so an added empty folder still shows up as a
        // difference.
        snapshot[path] = entry.isDirectory() ? juce::String ("<folder>") : entry.loadFileAsString();
    }

    return snapshot;
}

juce::String presetFileText (const juce::String& presetName, const std::map<juce::String, float>& values)
{
    juce::XmlElement root ("KelvoComp");
    root.setAttribute ("presetName", presetName);

    // std::map iterates in key order, so the PARAM children come out sorted by id.
    for (const auto& [id, value] : values)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    return root.toString();
}

void PresetStoreTest::SetUp()
{
    presetFolder().deleteRecursively();
    processor = std::make_unique<PluginProcessor>();
}

void PresetStoreTest::TearDown()
{
    // The processor and its parameter tree go first. The extra stores listen to that tree without
    // unregistering, so clearing them earlier would leave the tree holding listeners to destroyed
    // stores.
    processor.reset();
    extraStores.clear();
    presetFolder().deleteRecursively();
}

juce::File PresetStoreTest::presetFolder()
{
    return JuceEnvironment::getHome().getChildFile (".local/share/Kelvo Effect/Kelvo Voro");
}

float PresetStoreTest::valueOf (const juce::String& id)
{
    // Reads the plain, denormalised value, the same units setValue takes.
    return parameters().getRawParameterValue (id)->load();
}

void PresetStoreTest::setValue (const juce::String& id, float value)
{
    auto* parameter = parameters().getParameter (id);
    // The plain value is mapped into the 0 to 1 range that setValueNotifyingHost expects.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::File PresetStoreTest::writePresetFile (const juce::String& fileName, const juce::String& text)
{
    const auto file = presetFolder().getChildFile (fileName);
    // EXPECT rather than ASSERT: a failed write is reported with the file name, but the file is
    // still returned.
    EXPECT_TRUE (file.replaceWithText (text)) << fileName;
    return file;
}

PresetManager& PresetStoreTest::addStore (juce::ValueTree factoryPresets)
{
    extraStores.push_back (std::make_unique<PresetManager> (parameters(), std::move (factoryPresets)));
    return *extraStores.back();
}

juce::MemoryBlock PresetStoreTest::hostState()
{
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    return block;
}

void PresetStoreTest::restoreHostState (const juce::MemoryBlock& state)
{
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

} // namespace kelvo::test
