// Which bytes a state may hold as a text: well-formed UTF-8 only. The framework writes anything
// else back as other bytes. A name must be ASCII besides (a preset file could not hold it
// otherwise), so of these only the ASCII one is taken as a name.

#include "engine/Utf8Check.h"
#include "engine/ValueTreeStreamCheck.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
struct TextCase
{
    const char* description;
    std::string bytes;
    bool valid;
};

std::ostream& operator<< (std::ostream& os, const TextCase& c)
{
    return os << c.description;
}

/** A value tree stream of type "T" with one property: its name written as the given bytes, its
    value void. */
juce::MemoryBlock streamWithName (const std::string& name)
{
    juce::MemoryOutputStream stream;
    stream.writeString ("T");
    stream.writeCompressedInt (1);
    stream.write (name.data(), name.size());
    stream.writeByte (0);
    stream.writeCompressedInt (0); // a void value
    stream.writeCompressedInt (0); // no children
    return stream.getMemoryBlock();
}

/** A value tree stream of type "T" with one property "v": its value a string written as the
    given bytes and a NUL, as the framework writes a string. */
juce::MemoryBlock streamWithText (const std::string& text)
{
    constexpr char stringMarker = 5;

    juce::MemoryOutputStream stream;
    stream.writeString ("T");
    stream.writeCompressedInt (1);
    stream.writeString ("v");
    stream.writeCompressedInt (static_cast<int> (text.size()) + 2); // the marker, the bytes, the NUL
    stream.writeByte (stringMarker);
    stream.write (text.data(), text.size());
    stream.writeByte (0);
    stream.writeCompressedInt (0);
    return stream.getMemoryBlock();
}

bool isReadable (const juce::MemoryBlock& stream)
{
    return qo::isReadableValueTreeStream (stream.getData(), stream.getSize());
}

class StateText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (StateText, IsTakenAsATextOnlyWhenItIsUtf8AndAsANameOnlyWhenItIsAscii)
{
    const auto& c = GetParam();
    const auto ascii = std::all_of (c.bytes.begin(), c.bytes.end(), [] (char b) { return (b & 0x80) == 0; });
    EXPECT_EQ (qo::isValidUtf8 (c.bytes.data(), c.bytes.size()), c.valid);
    EXPECT_EQ (isReadable (streamWithName ("n" + c.bytes)), c.valid && ascii) << "as a name";
    EXPECT_EQ (isReadable (streamWithText (c.bytes)), c.valid) << "as a text";
}

// The edges of each sequence length: the shortest form of each, no surrogate, nothing beyond
// U+10FFFF, every sequence complete.
INSTANTIATE_TEST_SUITE_P (
    Engine, StateText,
    ::testing::Values (TextCase { "ASCII", "value", true },
                       TextCase { "U+0080, the first of two bytes", "\xc2\x80", true },
                       TextCase { "U+07FF, the last of two bytes", "\xdf\xbf", true },
                       TextCase { "U+0800, the first of three bytes", "\xe0\xa0\x80", true },
                       TextCase { "U+D7FF, just below the surrogates", "\xed\x9f\xbf", true },
                       TextCase { "U+E000, just above the surrogates", "\xee\x80\x80", true },
                       TextCase { "U+10000, the first of four bytes", "\xf0\x90\x80\x80", true },
                       TextCase { "U+10FFFF, the last code point", "\xf4\x8f\xbf\xbf", true },
                       TextCase { "a lone continuation byte", "a\x80", false },
                       TextCase { "an overlong NUL", "\xc0\x80", false },
                       TextCase { "an overlong u", "val\xc1\xb5" "e", false },
                       TextCase { "an overlong three-byte form", "\xe0\x9f\xbf", false },
                       TextCase { "an overlong four-byte form", "\xf0\x8f\xbf\xbf", false },
                       TextCase { "a surrogate", "\xed\xa0\x80", false },
                       TextCase { "beyond U+10FFFF", "\xf4\x90\x80\x80", false },
                       TextCase { "a lead byte no sequence starts with", "\xf5\x80\x80\x80", false },
                       TextCase { "0xff", "a\xff", false },
                       TextCase { "a two-byte sequence cut short at the end", "a\xc3", false },
                       TextCase { "a three-byte sequence cut short by a letter", "\xe2\x82" "a", false },
                       TextCase { "presetName with its p flipped to a lead byte", "\xf0resetName", false }),
    [] (const ::testing::TestParamInfo<TextCase>& each) { return std::to_string (each.index); });
} // namespace
