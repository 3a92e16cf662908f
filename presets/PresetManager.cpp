#include "PresetManager.h"

#include "engine/StateLimits.h"
#include "engine/StateValues.h"
#include "engine/StateXmlCheck.h"
#include "engine/Utf8Check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#if ! JUCE_WINDOWS
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace
{
    /** Presets are a few kilobytes of XML; a file far larger than that is not one. */
    constexpr auto maxPresetFileSize = static_cast<juce::int64> (qo::stateLimits::maxPresetFileBytes);

   #if ! JUCE_WINDOWS
    /** What a file's status must say for the file to be read as a preset. */
    bool isPresetSizedRegularFile (const struct stat& info)
    {
        return S_ISREG (info.st_mode) && info.st_size <= maxPresetFileSize;
    }
   #endif

    /** True for a regular file (a link is followed to its target) no larger than a preset can
        be. Anything else named like a preset must never be read: a FIFO blocks its reader until
        something writes to it, a device such as /dev/zero never ends, and a huge file would be
        read into memory whole. */
    bool isPresetSizedRegularFile (const juce::File& file)
    {
       #if JUCE_WINDOWS
        return file.existsAsFile() && file.getSize() <= maxPresetFileSize;
       #else
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && isPresetSizedRegularFile (info);
       #endif
    }

    /** The framework's reading of a file's text: a byte-order mark chooses UTF-16 or UTF-8. */
    juce::String textOfPresetBytes (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream stream (bytes, false);
        return stream.readEntireStreamAsString();
    }

    /** The text of a preset file, or nothing when the file is not a regular file of at most the
        preset size. What is read is checked, not just the name: the checks apply to the opened
        file, so a file swapped for something else after the list was made is refused too. */
    std::optional<juce::String> readPresetText (const juce::File& file)
    {
        juce::MemoryBlock bytes;

       #if JUCE_WINDOWS
        if (! isPresetSizedRegularFile (file) || ! file.loadFileAsData (bytes))
            return {};
       #else
        // Without O_NONBLOCK, opening a FIFO would wait for a writer.
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
            return {};

        struct stat info {};
        auto readable = ::fstat (descriptor, &info) == 0 && isPresetSizedRegularFile (info);

        if (readable)
        {
            // One byte more than allowed, to see a file that grew since it was checked.
            bytes.setSize (static_cast<size_t> (maxPresetFileSize) + 1);
            size_t total = 0;

            for (;;)
            {
                auto* unread = static_cast<char*> (bytes.getData()) + total;
                const auto count = ::read (descriptor, unread, bytes.getSize() - total);

                if (count <= 0)
                {
                    readable = count == 0;
                    break;
                }

                total += static_cast<size_t> (count);

                if (total == bytes.getSize())
                    break;
            }

            readable = readable && total <= static_cast<size_t> (maxPresetFileSize);
            bytes.setSize (total);
        }

        ::close (descriptor);

        if (! readable)
            return {};
       #endif

        return textOfPresetBytes (bytes);
    }

    /** The longest file name the file systems we run on accept: 255 bytes of UTF-8 on Linux and
        macOS, 255 UTF-16 units on Windows. */
    constexpr size_t maxFileNameLength = 255;

    size_t fileNameLength (const juce::String& fileName)
    {
       #if JUCE_WINDOWS
        using UTF16 = juce::CharPointer_UTF16;
        return UTF16::getBytesRequiredFor (fileName.getCharPointer()) / sizeof (UTF16::CharType);
       #else
        return fileName.getNumBytesAsUTF8();
       #endif
    }

    bool isControlCharacter (juce::juce_wchar c)
    {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f);
    }

    /** The folder that holds the "Kelvo Effect" preset folders on this platform. */
    juce::File presetFolderRoot()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

       #if JUCE_MAC
        return home.getChildFile ("Library/Audio/Presets");
       #elif JUCE_WINDOWS
        juce::ignoreUnused (home);
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
       #else
        // The XDG base directory rules: an unset, empty or relative XDG_DATA_HOME is ignored.
        const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

        if (dataHome.startsWithChar ('/'))
            return juce::File (dataHome);

        return home.getChildFile (".local/share");
       #endif
    }

    /** Moves the finished temporary file over the target in one step. */
    bool renameOver (const juce::TemporaryFile& temporary)
    {
       #if JUCE_WINDOWS
        return temporary.overwriteTargetFileWithTemporary();
       #else
        // rename() itself rather than the framework's move, which falls back to deleting the
        // target and copying when the rename fails: not atomic, and it removes an empty folder
        // that stands in the way.
        return std::rename (temporary.getFile().getFullPathName().toRawUTF8(),
                            temporary.getTargetFile().getFullPathName().toRawUTF8())
               == 0;
       #endif
    }

    /** Writes the bytes to a temporary file beside the target and renames it over the target, so
        the target is either the complete new file or the untouched old one. */
    bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes)
    {
        // A hidden name of our own rather than TemporaryFile's default: it never matches the
        // preset wildcard, so a leftover from a crash is never listed, and it stays short however
        // long the preset name is.
        const juce::TemporaryFile temporary (target, target.getSiblingFile ("." + juce::Uuid().toString() + ".tmp"));

        {
            juce::FileOutputStream out (temporary.getFile());

            if (! out.openedOk())
                return false;

            const auto written = out.write (data, numBytes);
            out.flush();

            if (! written || out.getStatus().failed())
                return false;
        }

        // The stream does not report a short write, which is what a full disk gives.
        if (temporary.getFile().getSize() != static_cast<juce::int64> (numBytes))
            return false;

        return renameOver (temporary);
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, juce::ValueTree factoryPresetTree)
    : apvts (parameterTree),
      factoryPresets (std::move (factoryPresetTree))
{
    initialiseDirectoriesLocation();
    createUserPresetsFolder();

    apvts.state.addListener (this);
    apvts.state.setProperty (presetNameProperty, "", nullptr);
    currentPreset.referTo (apvts.state.getPropertyAsValue (presetNameProperty, nullptr));
}

// Deliberately does not unregister from the state tree: the parameter tree is gone by now (see
// the class comment), and the store touches nothing but its own handles here.
PresetManager::~PresetManager() = default;

bool PresetManager::isValidPresetName (const juce::String& name)
{
    // A name that is not UTF-8 (a file's, from the folder) would become the state's preset name,
    // and a state holding it is refused when the project is opened again.
    if (! qo::isValidUtf8 (name) || name.trim().isEmpty() || name == "." || name == "..")
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '/' || c == '\\' || isControlCharacter (c))
            return false;
    }

    return fileNameLength (name + extension) <= maxFileNameLength;
}

juce::File PresetManager::getUserPresetFile (const juce::String& name) const
{
    if (! isValidPresetName (name))
        return {};

    // Not getChildFile: it takes a name that starts with "~" for a path in a home folder.
    return juce::File (defaultUserDirectory.getFullPathName() + juce::File::getSeparatorString() + name + extension);
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto file = getUserPresetFile (name);

    if (file == juce::File())
        return false;

    // copyState flushes parameter values changed since the tree's last timer tick; a plain copy
    // would store them stale, and loading the file back below would then undo them.
    auto state = apvts.copyState();
    state.setProperty (presetNameProperty, name, nullptr);

    const auto xml = state.createXml();

    if (xml == nullptr)
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    // A file that would not load back as these values under this name is not written, and the
    // save fails as for a folder it cannot write to: a state whose texts are so long, or so full
    // of what XML escapes, that its file would pass the size of a preset, say.
    if (! loadsBackAs (text.getMemoryBlock(), name))
        return false;

    if (! replaceFileAtomically (file, text.getData(), text.getDataSize()))
        return false;

    loadPreset ({ name, false });
    return true;
}

bool PresetManager::loadsBackAs (const juce::MemoryBlock& fileBytes, const juce::String& name)
{
    if (fileBytes.getSize() > qo::stateLimits::maxPresetFileBytes)
        return false;

    const auto loaded = stateFromPresetText (textOfPresetBytes (fileBytes));

    return loaded.has_value() && loaded->getProperty (presetNameProperty).toString() == name
           && qo::parametersMovedBy (*loaded, apvts).empty();
}

std::optional<juce::ValueTree> PresetManager::stateFromPresetText (const juce::String& text)
{
    if (! qo::isReadableStateXml (text))
        return {};

    return preparedState (juce::ValueTree::fromXml (text));
}

std::optional<juce::ValueTree> PresetManager::preparedState (juce::ValueTree state)
{
    // Anything but a state of this processor would change the state's type for good.
    if (! state.hasType (apvts.state.getType()) || ! qo::prepareStateForRestore (state, apvts))
        return {};

    return state;
}

void PresetManager::loadPreset (const PresetRef& preset)
{
    if (! isValidPresetName (preset.name))
        return;

    std::optional<juce::ValueTree> newState;

    if (preset.isFactory)
    {
        newState = preparedState (factoryPresets.getChildWithProperty (presetNameProperty, preset.name).createCopy());
    }
    else if (const auto text = readPresetText (getUserPresetFile (preset.name)))
    {
        newState = stateFromPresetText (*text);
    }

    if (! newState.has_value())
        return;

    // A preset is the user's change: the host hears of each value it moves inside a change
    // gesture, as it does for a control moved in the window. A control may still hold one of
    // these parameters (the keyboard reaches the preset bar while a knob is dragged): the
    // framework then counts this gesture into the control's, and the host hears one.
    const auto moved = qo::parametersMovedBy (*newState, apvts);

    for (auto* parameter : moved)
        parameter->beginChangeGesture();

    apvts.replaceState (*newState);

    for (auto* parameter : moved)
        parameter->endChangeGesture();

    currentOrigin = preset.isFactory ? Origin::factory : Origin::user;
    currentPreset = preset.name;
}

bool PresetManager::deletePreset (const juce::String& name)
{
    const auto file = getUserPresetFile (name);

    if (file == juce::File() || ! file.existsAsFile())
        return false;

    if (name == getCurrentPresetName() && ! currentPresetIsUserPreset())
        return false;

    if (! file.deleteFile())
        return false;

    currentOrigin = Origin::unknown;
    currentPreset = juce::String();
    return true;
}

bool PresetManager::currentPresetIsUserPreset() const
{
    if (! isValidPresetName (getCurrentPresetName()))
        return false;

    switch (currentOrigin)
    {
        case Origin::user:
            return true;
        case Origin::factory:
            return false;
        case Origin::unknown:
            break;
    }

    // A restored state tells only the name. One that no factory preset carries can only have
    // come from a user preset; one that a factory preset carries may be either, so it is kept.
    return ! hasFactoryPreset (getCurrentPresetName());
}

int PresetManager::loadNextPreset (const PresetRef& current)
{
    return loadNextPrevPreset (current, true);
}

int PresetManager::loadPreviousPreset (const PresetRef& current)
{
    return loadNextPrevPreset (current, false);
}

int PresetManager::loadNextPrevPreset (const PresetRef& current, bool next)
{
    const auto all = getAllPresets();
    const auto n = static_cast<int> (all.size());

    if (n == 0)
        return -1;

    const auto found = std::find_if (all.begin(), all.end(), [&current] (const PresetRef& preset)
                                     { return preset.name == current.name && preset.isFactory == current.isFactory; });
    const auto index = static_cast<int> (std::distance (all.begin(), found));

    // An absent current preset counts as index n: forward then gives 1, backward n - 1.
    const auto newIndex = (n + index + (next ? 1 : -1)) % n;

    loadPreset (all[static_cast<size_t> (newIndex)]);
    return newIndex;
}

juce::StringArray PresetManager::listUserPresetNames() const
{
    juce::StringArray names;

    for (const auto& file : defaultUserDirectory.findChildFiles (juce::File::findFiles, false, "*" + extension))
    {
        const auto name = file.getFileName().dropLastCharacters (extension.length());

        // A name that could not be loaded or deleted is not offered (".preset", "..preset"), nor a
        // file that loading would refuse.
        if (isValidPresetName (name) && isPresetSizedRegularFile (file))
            names.add (name);
    }

    names.sort (false);
    return names;
}

juce::StringArray PresetManager::getUserPresets() const
{
    return listUserPresetNames();
}

juce::StringArray PresetManager::getFactoryPresets() const
{
    juce::StringArray names;

    for (const auto& child : factoryPresets)
    {
        const auto name = child.getProperty (presetNameProperty).toString();

        if (isValidPresetName (name))
            names.add (name);
    }

    return names;
}

std::vector<PresetRef> PresetManager::getAllPresets() const
{
    std::vector<PresetRef> all;

    for (const auto& name : listUserPresetNames())
        all.push_back ({ name, false });

    for (const auto& name : getFactoryPresets())
        all.push_back ({ name, true });

    return all;
}

bool PresetManager::hasUserPresetFile (const juce::String& name) const
{
    return getUserPresetFile (name).existsAsFile();
}

bool PresetManager::hasFactoryPreset (const juce::String& name) const
{
    return factoryPresets.getChildWithProperty (presetNameProperty, name).isValid();
}

juce::String PresetManager::getCurrentPresetName() const
{
    return currentPreset.toString();
}

void PresetManager::valueTreeRedirected (juce::ValueTree&)
{
    // The state was replaced (a preset load or the host's restore): follow the new tree.
    currentPreset.referTo (apvts.state.getPropertyAsValue (presetNameProperty, nullptr));
    currentOrigin = Origin::unknown;
}

void PresetManager::initialiseDirectoriesLocation()
{
    defaultUserDirectory = presetFolderRoot().getChildFile ("Kelvo Effect").getChildFile (apvts.processor.getName());
}

void PresetManager::createUserPresetsFolder()
{
    // A failure leaves the store without user presets; saving then fails and says so.
    if (! defaultUserDirectory.isDirectory())
        defaultUserDirectory.createDirectory();
}
