#include "Utf8Check.h"

#include <cstdint>
#include <cstring>

namespace qo
{
namespace
{
    bool isContinuation (uint8_t byte) noexcept
    {
        return (byte & 0xc0) == 0x80;
    }

    /** The length of the sequence a byte starts, and the range its second byte must lie in for
        the sequence to be in its shortest form, no surrogate and at most U+10FFFF (RFC 3629);
        a length of 0 for a byte no sequence starts with. */
    struct Lead
    {
        size_t length;
        uint8_t lowestSecond = 0x80;
        uint8_t highestSecond = 0xbf;
    };

    Lead leadOf (uint8_t byte) noexcept
    {
        if (byte < 0x80)
            return { 1 };
        if (byte >= 0xc2 && byte <= 0xdf)
            return { 2 };
        if (byte == 0xe0)
            return { 3, 0xa0 };
        if (byte == 0xed)
            return { 3, 0x80, 0x9f };
        if (byte >= 0xe1 && byte <= 0xef)
            return { 3 };
        if (byte == 0xf0)
            return { 4, 0x90 };
        if (byte >= 0xf1 && byte <= 0xf3)
            return { 4 };
        if (byte == 0xf4)
            return { 4, 0x80, 0x8f };

        return { 0 };
    }
} // namespace

bool isValidUtf8 (const void* data, size_t numBytes) noexcept
{
    const auto* bytes = static_cast<const uint8_t*> (data);

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = leadOf (bytes[i]);

        if (lead.length == 0 || lead.length > numBytes - i)
            return false;

        if (lead.length > 1 && (bytes[i + 1] < lead.lowestSecond || bytes[i + 1] > lead.highestSecond))
            return false;

        for (size_t k = 2; k < lead.length; ++k)
            if (! isContinuation (bytes[i + k]))
                return false;

        i += lead.length;
    }

    return true;
}

bool isValidUtf8 (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    return isValidUtf8 (bytes, std::strlen (bytes));
}

} // namespace qo
