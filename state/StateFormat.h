#pragma once

#include <cstddef>

/** What a state document is, wherever it travels: a chunk, a preset file, a host's project. */
namespace StateFormat
{
    /** The root element's tag; attributes M11, M12, M21 and M22 hold the coefficients. */
    inline constexpr const char* rootTag = "BrindleState";

    /** A state is under 200 bytes; a larger chunk, preset or preferences file is not read at all. */
    inline constexpr size_t maxDocumentSize = 1024 * 1024;
} // namespace StateFormat
