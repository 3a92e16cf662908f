#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace qo
{

/** True when the bytes are well-formed UTF-8: every sequence complete and in its shortest form,
    no surrogate and nothing beyond U+10FFFF.

    The framework decodes any bytes, but writes a name back as the bytes it holds behind a length
    counted from what it decoded: for bytes that are not UTF-8 the two differ, and the stream it
    writes is not one it can read back. Text that is not UTF-8 it writes back as other bytes. Only
    well-formed UTF-8 survives both ways unchanged. */
bool isValidUtf8 (const void* data, size_t numBytes) noexcept;

/** The same for a string's bytes, up to the end of its text (the first NUL). */
bool isValidUtf8 (const juce::String& text) noexcept;

} // namespace qo
