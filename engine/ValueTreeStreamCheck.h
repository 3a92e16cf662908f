#pragma once

#include <cstddef>

namespace qo
{

/** True when the bytes hold exactly one complete value tree in the framework's binary format,
    nothing missing and nothing after it, and every name and text in it is valid UTF-8.

    The framework's reader trusts the counts it finds: truncated bytes give a partial tree, and
    random bytes can make it loop for billions of iterations or allocate gigabytes. Checking the
    counts against the bytes that are actually there first makes host state safe to read. A name
    that is not UTF-8 the framework reads, but writes back as a stream it cannot read, and a text
    as other bytes (see isValidUtf8). */
bool isReadableValueTreeStream (const void* data, size_t numBytes);

} // namespace qo
