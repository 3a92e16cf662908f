#include "StateXmlCheck.h"

#include "StateLimits.h"
#include "Utf8Check.h"

#include <cstdint>
#include <cstring>

namespace qo
{
namespace
{
    using namespace stateLimits;

    bool isXmlWhitespace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    /** The bytes UTF-8 takes for a code point. */
    size_t utf8Length (uint32_t codePoint) noexcept
    {
        return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    }

    /** Walks a state's XML text as the framework's parser would read it, refusing whatever that
        parser would recurse or expand on without bound, anything past the limits of a state, and
        anything outside the plain form the plug-in writes that it has no need to take. */
    class XmlScanner
    {
    public:
        XmlScanner (const char* textToScan, size_t numBytes) : text (textToScan), size (numBytes) {}

        bool scanDocument()
        {
            return skipMarkupOutsideElements() && at ('<') && scanElement (1);
        }

    private:
        size_t remaining() const noexcept { return size - position; }
        bool at (char c) const noexcept { return position < size && text[position] == c; }

        bool startsWith (const char* prefix) const noexcept
        {
            const auto length = std::strlen (prefix);
            return remaining() >= length && std::memcmp (text + position, prefix, length) == 0;
        }

        /** For a lower-case ASCII prefix. */
        bool startsWithIgnoringCase (const char* prefix) const noexcept
        {
            const auto length = std::strlen (prefix);

            if (remaining() < length)
                return false;

            for (size_t i = 0; i < length; ++i)
            {
                const auto c = text[position + i];

                if ((c >= 'A' && c <= 'Z' ? static_cast<char> (c + ('a' - 'A')) : c) != prefix[i])
                    return false;
            }

            return true;
        }

        void skipWhitespace() noexcept
        {
            while (position < size && isXmlWhitespace (text[position]))
                ++position;
        }

        /** Moves past the next `terminator`; false when there is none. */
        bool skipPast (const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);

            for (auto i = position; i + length <= size; ++i)
            {
                if (std::memcmp (text + i, terminator, length) == 0)
                {
                    position = i + length;
                    return true;
                }
            }

            return false;
        }

        /** A comment or a processing instruction (the XML declaration is one); false for any
            other markup that starts with "<!", a DTD among them. */
        bool skipCommentOrInstruction (bool& skipped) noexcept
        {
            skipped = false;

            if (startsWith ("<!--"))
            {
                position += 4;
                skipped = true;
                return skipPast ("-->");
            }

            if (startsWith ("<?"))
            {
                position += 2;
                skipped = true;
                return skipPast ("?>");
            }

            return ! startsWith ("<!");
        }

        /** White space, comments and processing instructions before the root element. */
        bool skipMarkupOutsideElements() noexcept
        {
            for (;;)
            {
                skipWhitespace();
                auto skipped = false;

                if (! skipCommentOrInstruction (skipped))
                    return false;

                if (! skipped)
                    return true;
            }
        }

        /** A name, as the parser reads one: the longest run of name characters. */
        bool scanName() noexcept
        {
            const auto start = position;

            while (position < size && isNameCharacter (text[position]))
                ++position;

            return isStorableName (text + start, position - start);
        }

        /** An element at `level` (the root's is 1), from its "<" to the end of its end tag. */
        bool scanElement (int level)
        {
            if (level > maxDepth || ++numElements > maxTrees)
                return false;

            ++position; // the "<"

            if (! scanName())
                return false;

            for (int numAttributes = 0;; ++numAttributes)
            {
                skipWhitespace();

                if (startsWith ("/>"))
                {
                    position += 2;
                    return true;
                }

                if (at ('>'))
                {
                    ++position;
                    return scanContent (level);
                }

                if (numAttributes == maxPropertiesPerTree || ++numProperties > maxProperties || ! scanAttribute())
                    return false;
            }
        }

        bool scanAttribute()
        {
            if (! scanName())
                return false;

            skipWhitespace();

            if (! at ('='))
                return false;

            ++position;
            skipWhitespace();

            if (! at ('"') && ! at ('\''))
                return false;

            return scanAttributeValue (text[position++]);
        }

        /** An attribute's value up to its closing quote: valid UTF-8 between its references, and
            no longer than a text may be once they are replaced. */
        bool scanAttributeValue (char quote)
        {
            size_t decodedLength = 0;
            auto runStart = position;

            for (;;)
            {
                if (position == size)
                    return false;

                const auto c = text[position];

                if (c != quote && c != '&')
                {
                    ++position;
                    continue;
                }

                if (! isValidUtf8 (text + runStart, position - runStart))
                    return false;

                decodedLength += position - runStart;

                if (c == quote)
                {
                    ++position;
                    return decodedLength <= maxTextBytes;
                }

                size_t referenceLength = 0;

                if (! scanReference (referenceLength))
                    return false;

                decodedLength += referenceLength;
                runStart = position;
            }
        }

        /** What lies between an element's start tag and its end tag. Text the framework turns into
            text elements, which a state does not keep; it is only checked for references. */
        bool scanContent (int level)
        {
            for (;;)
            {
                if (position == size)
                    return false;

                if (at ('&'))
                {
                    size_t ignored = 0;

                    if (! scanReference (ignored))
                        return false;

                    continue;
                }

                if (! at ('<'))
                {
                    ++position;
                    continue;
                }

                if (startsWith ("</"))
                    return skipPast (">");

                if (startsWith ("<![CDATA["))
                {
                    position += 9;

                    if (! skipPast ("]]>"))
                        return false;

                    continue;
                }

                auto skipped = false;

                if (! skipCommentOrInstruction (skipped))
                    return false;

                if (! skipped && ! scanElement (level + 1))
                    return false;
            }
        }

        /** "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;" (in any case, as the parser takes
            them), or a character reference to a Unicode scalar value other than NUL. Sets the
            bytes it stands for. Any other entity would have to come from a DTD. */
        bool scanReference (size_t& decodedLength)
        {
            static const char* const defined[] = { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };

            for (const auto* entity : defined)
            {
                if (startsWithIgnoringCase (entity))
                {
                    position += std::strlen (entity);
                    decodedLength = 1;
                    return true;
                }
            }

            if (! startsWith ("&#"))
                return false;

            position += 2;
            const auto hex = at ('x') || at ('X');
            position += hex ? 1 : 0;

            uint32_t codePoint = 0;
            size_t numDigits = 0;

            for (; position < size && text[position] != ';'; ++position, ++numDigits)
            {
                const auto c = static_cast<juce::juce_wchar> (text[position]);
                const auto digit = juce::CharacterFunctions::getHexDigitValue (c);

                if (digit < 0 || (! hex && digit > 9) || numDigits == 8)
                    return false;

                codePoint = codePoint * (hex ? 16u : 10u) + static_cast<uint32_t> (digit);
            }

            if (position == size || numDigits == 0)
                return false;

            ++position; // the ";"

            if (codePoint == 0 || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return false;

            decodedLength = utf8Length (codePoint);
            return true;
        }

        const char* text;
        size_t size;
        size_t position = 0;
        int numElements = 0;
        int numProperties = 0;
    };
} // namespace

bool isReadableStateXml (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    XmlScanner scanner (bytes, std::strlen (bytes));
    return scanner.scanDocument();
}

} // namespace qo
