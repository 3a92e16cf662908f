#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

/** A preset as the lists show it: its name, and whether it comes from the factory list. */
struct PresetRef
{
    juce::String name;
    bool isFactory = false;
};

/** The preset store: user presets as files in the user's preset folder, factory presets from the
    tree parsed out of the embedded XML, and the name of the current preset, which lives in the
    state tree as its "presetName" property.

    Every operation runs on the message thread. The store listens to the parameter tree's state
    so that it follows a replaced state; it never unregisters, so it must be destroyed after the
    parameter tree it was built on (the processor guarantees this: the store belongs to the base
    class, the parameter tree to the derived one). */
class PresetManager : private juce::ValueTree::Listener
{
public:
    /** The user preset folder; set by every constructor. */
    inline static juce::File defaultUserDirectory;

    inline static const juce::String extension { ".preset" };

    /** The state property holding the current preset name. */
    inline static const juce::String presetNameProperty { "presetName" };

    PresetManager (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree factoryPresets);
    ~PresetManager() override;

    /** Writes the current state as a user preset and makes it the current preset. False when the
        name is refused, when the file would not load back as the current values under that name
        (a state too large for a preset file), or when it could not be written; the state and the
        current name are then unchanged and any earlier file of that name is intact. */
    bool savePreset (const juce::String& name);

    /** Replaces the state with the preset. A refused name, a file that is missing, unreadable,
        not a regular file or larger than 1 MiB, a text that isReadableStateXml refuses (a DTD, an
        entity, past the limits of a state), a tree that is not a state of this processor, or one
        holding a parameter value that is not a finite number, changes nothing. A value outside
        its parameter's range is clamped. */
    void loadPreset (const PresetRef& preset);

    /** Deletes the user preset file of that name and clears the current name. Refuses (and
        returns false) when the name is the current preset's and that preset is not known to be a
        user preset, so that deleting a current factory preset never removes a user file that
        happens to carry the same name. */
    bool deletePreset (const juce::String& name);

    /** Load the preset after or before `current` in getAllPresets(), wrapping around; return its
        index, or -1 when there is no preset at all. */
    int loadNextPreset (const PresetRef& current);
    int loadPreviousPreset (const PresetRef& current);
    int loadNextPrevPreset (const PresetRef& current, bool next);

    /** User presets sorted by name, then factory presets in their own order. A user preset is a
        regular file of at most 1 MiB; other entries named like one are left out. */
    std::vector<PresetRef> getAllPresets() const;
    juce::StringArray getUserPresets() const;
    juce::StringArray getFactoryPresets() const;

    /** True when a user preset file of that name is on disk; on a volume that ignores case this
        also finds a file whose name differs only in case. */
    bool hasUserPresetFile (const juce::String& name) const;

    juce::String getCurrentPresetName() const;

    /** True when the current preset is known to be a user preset, the only kind deletePreset
        removes. False when no preset is current, for a factory preset, and for a name restored
        with a host's state that a factory preset also carries. */
    bool currentPresetIsUserPreset() const;

    /** True for a name that may become a preset file name: valid UTF-8, not blank, no path
        separator or control character, not "." or "..", and short enough for the file system.
        Names from outside (typed, or restored with a host's state) must pass this before any file
        access. */
    static bool isValidPresetName (const juce::String& name);

private:
    /** Where the current preset came from. A state restored by the host carries only a name, so
        its origin is unknown until a preset is loaded or saved. */
    enum class Origin
    {
        unknown,
        user,
        factory
    };

    void valueTreeRedirected (juce::ValueTree& treeWhichHasBeenChanged) override;

    void initialiseDirectoriesLocation();
    void createUserPresetsFolder();

    juce::File getUserPresetFile (const juce::String& name) const;

    /** The state a preset file's text, or a factory preset's tree, gives the parameter tree,
        ready to replace it; nothing when it is refused. */
    std::optional<juce::ValueTree> stateFromPresetText (const juce::String& text);
    std::optional<juce::ValueTree> preparedState (juce::ValueTree state);

    /** Whether a preset file of these bytes would load as the current values under `name`. */
    bool loadsBackAs (const juce::MemoryBlock& fileBytes, const juce::String& name);
    juce::StringArray listUserPresetNames() const;
    bool hasFactoryPreset (const juce::String& name) const;

    juce::AudioProcessorValueTreeState& apvts;
    juce::Value currentPreset;
    juce::ValueTree factoryPresets;
    Origin currentOrigin = Origin::unknown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
