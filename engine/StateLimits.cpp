/*
 * Classifies the ASCII characters a state's names may hold, and checks a whole name's length and
 * form so the framework's XML parser reads it back as the same name.
 */
#include "StateLimits.h"

namespace qo::stateLimits
{
namespace
{
    bool isAsciiLetter (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    bool canStartName (char c) noexcept
    {
        return isAsciiLetter (c) || c == '_' || c == ':';
    }
} // namespace

bool isNameCharacter (char c) noexcept
{
    return canStartName (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isStorableName (const char* name, size_t numBytes) noexcept
{
    // An empty name is refused before name[0] is read; a name starting with a digit, '.' or '-'
    // fails canStartName.
    if (numBytes == 0 || numBytes > maxTextBytes || ! canStartName (name[0]))
        return false;

    for (size_t i = 1; i < numBytes; ++i)
        if (! isNameCharacter (name[i]))
            return false;

    return true;
}

} // namespace qo::stateLimits
