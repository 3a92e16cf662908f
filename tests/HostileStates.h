#pragma once

// States and preset files at and far past the limits of a state, built from the plug-in's own
// state, for the tests and the benchmarks. Header-only: the benchmarks include it without the
// test support library.

#include "engine/StateLimits.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string>

namespace kelvo::test::hostile
{

namespace limits = qo::stateLimits;

inline juce::MemoryBlock streamOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

inline juce::String repeated (const juce::String& text, int count)
{
    return juce::String::repeatedString (text, count);
}

inline int countTrees (const juce::ValueTree& tree)
{
    auto count = 1;

    for (const auto& child : tree)
        count += countTrees (child);

    return count;
}

inline int countProperties (const juce::ValueTree& tree)
{
    auto count = tree.getNumProperties();

    for (const auto& child : tree)
        count += countProperties (child);

    return count;
}

/** Adds texts of at most the text limit to the root until the tree's stream is `bytes` long. */
inline void growStreamTo (juce::ValueTree& root, size_t bytes)
{
    const auto fullTexts = (bytes - streamOf (root).getSize()) / limits::maxTextBytes;

    for (size_t i = 0; i < fullTexts; ++i)
        root.setProperty ("t" + juce::String (i), repeated ("x", (int) limits::maxTextBytes), nullptr);

    // The last text's length takes one more byte to write than an empty text's.
    root.setProperty ("last", juce::String(), nullptr);
    const auto missing = bytes - streamOf (root).getSize();
    root.setProperty ("last", repeated ("x", (int) missing - 1), nullptr);
}

/** The plug-in's state with trees as deep and as many as a state may hold, and `properties`
    more properties spread over them, three to a tree. */
inline juce::ValueTree withTreesAtTheLimits (juce::ValueTree state, int properties)
{
    auto parent = state;

    for (int level = 2; level <= limits::maxDepth; ++level)
    {
        juce::ValueTree child ("level");
        parent.appendChild (child, nullptr);
        parent = child;
    }

    for (auto trees = countTrees (state); trees < limits::maxTrees; ++trees)
    {
        juce::ValueTree extra ("extra");

        for (int i = 0; i < 3 && properties > 0; ++i, --properties)
            extra.setProperty ("p" + juce::String (i), i, nullptr);

        state.appendChild (extra, nullptr);
    }

    return state;
}

/** The plug-in's state grown to every limit at once: trees as deep and as many as a state may
    hold, as many properties (but `spareProperties`), and texts up to the largest stream. The
    texts are properties too, and how many the stream takes depends on the rest: the properties
    are spread again, a few fewer, until the texts fill the count exactly. */
inline juce::ValueTree largestAcceptedState (const juce::ValueTree& state, int spareProperties = 0)
{
    const auto properties = limits::maxProperties - spareProperties - countProperties (state);
    auto texts = 8;
    juce::ValueTree grown;

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        grown = withTreesAtTheLimits (state.createCopy(), properties - texts);
        growStreamTo (grown, limits::maxStreamBytes);
        const auto missing = limits::maxProperties - spareProperties - countProperties (grown);

        if (missing == 0)
            break;

        texts -= missing;
    }

    return grown;
}

/** The stream of the state with `count` more properties on its root, written directly: a tree
    of that many properties takes minutes to build, each property set looking for its name. */
inline juce::MemoryBlock withExtraRootProperties (const juce::ValueTree& state, int count)
{
    juce::MemoryOutputStream stream;
    stream.writeString (state.getType().toString());
    stream.writeCompressedInt (state.getNumProperties() + count);

    for (int i = 0; i < state.getNumProperties(); ++i)
    {
        stream.writeString (state.getPropertyName (i).toString());
        state.getProperty (state.getPropertyName (i)).writeToStream (stream);
    }

    for (int i = 0; i < count; ++i)
    {
        stream.writeString ("p" + juce::String (i));
        juce::var (i).writeToStream (stream);
    }

    stream.writeCompressedInt (state.getNumChildren());

    for (const auto& child : state)
        child.writeToStream (stream);

    return stream.getMemoryBlock();
}

/** The state with one more property whose name is `bytes` long. */
inline juce::MemoryBlock withLongName (juce::ValueTree state, int bytes)
{
    state.setProperty (repeated ("n", bytes), 1, nullptr);
    return streamOf (state);
}

/** The state with one more text `bytes` long. */
inline juce::MemoryBlock withLongText (juce::ValueTree state, int bytes)
{
    state.setProperty ("t", repeated ("x", bytes), nullptr);
    return streamOf (state);
}

//==============================================================================
/** A preset file's text: the XML declaration, `prologue`, the state's root element with
    `rootAttributes` added, its children, `inRoot`, and the root's end. */
inline juce::String presetText (const juce::ValueTree& state, const juce::String& prologue = {},
                                const juce::String& rootAttributes = {}, const juce::String& inRoot = {})
{
    const auto body = state.toXmlString (juce::XmlElement::TextFormat().withoutHeader());
    const auto rootEnd = body.indexOf ("<PARAM");
    const auto root = body.substring (0, rootEnd).trimEnd().dropLastCharacters (1) + rootAttributes + ">\n";
    const auto closing = body.lastIndexOf ("</" + state.getType().toString() + ">");

    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prologue + root + body.substring (rootEnd, closing) + inRoot
           + "</" + state.getType().toString() + ">\n";
}

/** `count` attributes named a0, a1, ... with the value "1". */
inline juce::String attributes (int count)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"1\"";

    return text;
}

/** Elements nested `levels` deep. */
inline juce::String nested (int levels)
{
    return repeated ("<a>", levels) + repeated ("</a>", levels);
}

/** A DTD whose entity e9 expands to 10^10 characters: ten e8, each ten e7, ... each ten "x". */
inline juce::String expandingEntities()
{
    juce::String dtd ("<!DOCTYPE KelvoComp [<!ENTITY e0 \"xxxxxxxxxx\">");

    for (int i = 1; i < 10; ++i)
        dtd << "<!ENTITY e" << i << " \"" << repeated ("&e" + juce::String (i - 1) + ";", 10) << "\">";

    return dtd + "]>\n";
}

inline juce::String selfReferencingEntity()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE KelvoComp [<!ENTITY a \"x&a;\">]>\n<KelvoComp presetName=\"&a;\"/>\n";
}

/** A preset file near every limit a load takes: the largest state the limits allow, but for 40
    properties, as a preset, with texts on its root up to nearly the file size limit. */
inline juce::String presetTextNearEveryLimit (const juce::ValueTree& state)
{
    auto grown = largestAcceptedState (state, 40);
    const auto longText = repeated ("x", (int) limits::maxTextBytes - 100);

    for (int i = 0; presetText (grown).getNumBytesAsUTF8() + (size_t) longText.length() + 100 < limits::maxPresetFileBytes; ++i)
        grown.setProperty ("more" + juce::String (i), longText, nullptr);

    return presetText (grown);
}

} // namespace kelvo::test::hostile
