/*
 * Validates a serialised value tree before the framework reads it, by walking it with a cursor
 * that only moves forward. readTree reads a name, a property count, each property as a name and a
 * var, then a child count and each child recursively; readVar dispatches on the var's type marker,
 * and arrays recurse through readArray. Every read checks the bytes left first. The walker keeps
 * running tree and property totals, so the limits apply across the whole stream and not just per
 * tree.
 */
#include "ValueTreeStreamCheck.h"

#include "StateLimits.h"
#include "Utf8Check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace qo
{
namespace
{
    using namespace stateLimits;

    /** Walks the stream the way the framework's reader would, refusing anything it would have
        to guess about and anything past the limits of a state. Mirrors
        juce::ValueTree::readFromStream and juce::var::readFromStream. Each byte is looked at
        once. */
    class StreamWalker
    {
    public:
        // With null data the size is taken as zero, so the first read fails and the stream is
        // refused.
        StreamWalker (const void* data, size_t numBytes)
            : bytes (static_cast<const uint8_t*> (data)), size (data != nullptr ? numBytes : 0)
        {
        }

        bool isExhausted() const { return position == size; }

        /** A tree at `level` (the root's is 1). */
        bool readTree (int level)
        {
            // The tree is counted and its depth checked before any of its bytes are read, so deep
            // or numerous trees fail early.
            if (level > maxDepth || ++numTrees > maxTrees || ! readName())
                return false;

            int numProperties = 0;

            if (! readCount (numProperties) || numProperties > maxPropertiesPerTree)
                return false;

            // The running total covers every tree and array read so far.
            totalProperties += numProperties;

            if (totalProperties > maxProperties)
                return false;

            for (int i = 0; i < numProperties; ++i)
                if (! readName() || ! readVar (level))
                    return false;

            int numChildren = 0;

            // Children have no cap of their own here: readCount bounds them by the bytes left, and
            // maxTrees bounds them overall.
            if (! readCount (numChildren))
                return false;

            for (int i = 0; i < numChildren; ++i)
                if (! readTree (level + 1))
                    return false;

            return true;
        }

    private:
        enum Marker : uint8_t
        {
            intMarker = 1,
            boolTrueMarker = 2,
            boolFalseMarker = 3,
            doubleMarker = 4,
            stringMarker = 5,
            int64Marker = 6,
            arrayMarker = 7,
            binaryMarker = 8
        };

        size_t remaining() const { return size - position; }

        bool skip (size_t numToSkip)
        {
            if (numToSkip > remaining())
                return false;

            position += numToSkip;
            return true;
        }

        bool readByte (uint8_t& result)
        {
            if (remaining() == 0)
                return false;

            result = bytes[position++];
            return true;
        }

        bool readCompressedInt (int& result)
        {
            uint8_t sizeByte = 0;

            if (! readByte (sizeByte))
                return false;

            // The low seven bits of the first byte give how many little-endian value bytes follow,
            // and the top bit gives the sign: 0x82 0x34 0x12 reads as -0x1234, that is -4660.
            const auto numValueBytes = static_cast<size_t> (sizeByte & 0x7f);

            if (numValueBytes > 4 || numValueBytes > remaining())
                return false;

            uint32_t value = 0;

            for (size_t i = 0; i < numValueBytes; ++i)
                value |= static_cast<uint32_t> (bytes[position + i]) << (8 * i);

            position += numValueBytes;

            // Values past int's range are refused, so the negation below cannot overflow.
            if (value > static_cast<uint32_t> (std::numeric_limits<int>::max()))
                return false;

            const auto magnitude = static_cast<int> (value);
            result = (sizeByte & 0x80) != 0 ? -magnitude : magnitude;
            return true;
        }

        /** A count of items that each take at least one byte. */
        bool readCount (int& count)
        {
            // Each item takes at least one byte, so a count larger than the bytes left cannot be
            // met and is refused before any loop runs.
            return readCompressedInt (count) && count >= 0 && static_cast<size_t> (count) <= remaining();
        }

        /** A type or property name: one that a preset file can hold as well. */
        bool readName()
        {
            const auto* start = bytes + position;
            // The search stops after maxTextBytes + 1 bytes, so a longer name finds no terminator
            // and fails.
            const auto* terminator = static_cast<const uint8_t*> (std::memchr (start, 0, std::min (remaining(), maxTextBytes + 1)));

            if (terminator == nullptr)
                return false;

            const auto length = static_cast<size_t> (terminator - start);

            if (! isStorableName (reinterpret_cast<const char*> (start), length))
                return false;

            // Skips the name and its NUL terminator.
            position += length + 1;
            return true;
        }

        /** A string value's bytes: its text is what comes before the first NUL, if any. */
        bool readText (size_t numBytes)
        {
            if (numBytes > remaining() || numBytes > maxTextBytes + 1)
                return false;

            const auto* start = bytes + position;
            const auto* terminator = static_cast<const uint8_t*> (std::memchr (start, 0, numBytes));
            const auto textLength = terminator != nullptr ? static_cast<size_t> (terminator - start) : numBytes;

            // Only the text up to the first NUL must be UTF-8; any bytes after it are skipped
            // unchecked.
            if (! isValidUtf8 (start, textLength))
                return false;

            position += numBytes;
            return true;
        }

        bool readVar (int depth)
        {
            int numVarBytes = 0;

            if (! readCompressedInt (numVarBytes))
                return false;

            if (numVarBytes <= 0)
                return true; // a void value, nothing follows

            uint8_t marker = 0;

            if (! readByte (marker))
                return false;

            // The declared size includes the marker byte just read.
            const auto payloadBytes = static_cast<size_t> (numVarBytes - 1);

            switch (marker)
            {
                case intMarker: return skip (4);
                case int64Marker:
                case doubleMarker: return skip (8);
                case boolTrueMarker:
                case boolFalseMarker: return true;
                case arrayMarker: return readArray (depth);
                case stringMarker: return readText (payloadBytes);
                case binaryMarker: return payloadBytes <= maxTextBytes && skip (payloadBytes);
                // A marker not listed is skipped by its declared size.
                default: return skip (payloadBytes);
            }
        }

        /** An array's elements count as properties, and a nested array as a level. */
        bool readArray (int level)
        {
            int numElements = 0;

            // An array sits one level below the tree or array holding it, so its level must be
            // below maxDepth.
            if (level >= maxDepth || ! readCount (numElements) || numElements > maxPropertiesPerTree)
                return false;

            totalProperties += numElements;

            if (totalProperties > maxProperties)
                return false;

            for (int i = 0; i < numElements; ++i)
                if (! readVar (level + 1))
                    return false;

            return true;
        }

        const uint8_t* bytes;
        size_t size;
        size_t position = 0;
        int numTrees = 0;
        int totalProperties = 0;
    };
} // namespace

bool isReadableValueTreeStream (const void* data, size_t numBytes)
{
    if (numBytes > maxStreamBytes)
        return false;

    StreamWalker walker (data, numBytes);
    // Trailing bytes after the root tree make the stream unreadable.
    return walker.readTree (1) && walker.isExhausted();
}

} // namespace qo
