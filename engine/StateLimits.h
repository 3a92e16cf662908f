#pragma once

#include <cstddef>

namespace qo::stateLimits
{

/*  What a state from outside (a host's project, a preset file) may hold before it is read at all.
    The plug-in's own state is two levels deep: a root with one property and 34 children of two
    properties each, 69 properties and 35 trees in all, texts no longer than a preset name (at most
    255 bytes), about 1.5 KB in the binary format and 2.5 KB as a preset file. Each bound is a
    hundred times or more what it writes, so nothing it ever wrote comes near one; they keep every
    check and every read the framework makes (some of which look each name up one by one, and
    whose XML parser recurses once per level) short, whatever the bytes hold. A state past any of
    them is refused as a whole. */

/** Levels of trees, the root counting as one. */
constexpr int maxDepth = 32;

/** Trees in all, the root included, so also the children of any one tree. */
constexpr int maxTrees = 4096;

/** Properties of one tree. */
constexpr int maxPropertiesPerTree = 256;

/** Properties of all the trees together. */
constexpr int maxProperties = 8192;

/** Bytes of one name (of a tree or a property), text or block of binary data. */
constexpr size_t maxTextBytes = 32 * 1024;

/** Bytes of a state in the framework's binary format, as a host keeps it. */
constexpr size_t maxStreamBytes = 256 * 1024;

/** Bytes of a preset file. */
constexpr size_t maxPresetFileBytes = 1024 * 1024;

/** Whether a character may stand in a name, past its first: ASCII letters, digits and "_:.-". */
bool isNameCharacter (char c) noexcept;

/** True for a name that a preset file can hold and the framework reads back as the same name:
    letters, digits and "_:.-" of ASCII, not starting with a digit, "." or "-". The framework's XML
    parser takes other characters in names as its locale's character classes say, so a name
    outside ASCII reads back, or does not, depending on the host's locale. */
bool isStorableName (const char* name, size_t numBytes) noexcept;

} // namespace qo::stateLimits
