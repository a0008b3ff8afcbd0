#pragma once

#include <cstddef>

namespace StateLimits
{
    /** A state is under 200 bytes; a larger chunk, preset or preferences file is not read at all. */
    inline constexpr size_t maxDocumentSize = 1024 * 1024;
} // namespace StateLimits
