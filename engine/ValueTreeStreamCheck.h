#pragma once

#include <cstddef>

namespace qo
{

/** True when the bytes hold exactly one complete value tree in the framework's binary format,
    nothing missing and nothing after it.

    The framework's reader trusts the counts it finds: truncated bytes give a partial tree, and
    random bytes can make it loop for billions of iterations or allocate gigabytes. Checking the
    counts against the bytes that are actually there first makes host state safe to read. */
bool isCompleteValueTreeStream (const void* data, size_t numBytes);

} // namespace qo
