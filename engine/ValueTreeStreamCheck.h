#pragma once

#include <cstddef>

namespace qo
{

/** True when the bytes hold exactly one complete value tree in the framework's binary format,
    nothing missing and nothing after it, within the limits of a state (StateLimits.h), every name
    one that a preset file can hold (stateLimits::isStorableName) and every text valid UTF-8.

    The framework's reader trusts the counts it finds: truncated bytes give a partial tree, and
    random bytes can make it loop for billions of iterations or allocate gigabytes. Checking the
    counts against the bytes that are actually there first makes host state safe to read. A text
    that is not UTF-8 the framework reads, but writes back as other bytes (see isValidUtf8). The
    check takes time in proportion to the bytes, whatever they hold. */
bool isReadableValueTreeStream (const void* data, size_t numBytes);

} // namespace qo
