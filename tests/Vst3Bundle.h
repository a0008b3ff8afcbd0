#pragma once

#include "tests/StateBlobBytes.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

/** The build's Brindle.vst3 and the coefficients in the states it takes and gives, read apart
    from the plug-in's own code. */
namespace Vst3Bundle
{
    using StateBlobBytes::Bytes;
    using Coefficients = std::array<std::string, 4>;

    /** BRINDLE_TEST_VST3_BUNDLE names another build's bundle to run the tests against. */
    inline std::string path()
    {
        const auto* const other = std::getenv ("BRINDLE_TEST_VST3_BUNDLE");
        return other != nullptr ? other : BRINDLE_VST3_BUNDLE;
    }

    inline uint32_t littleEndian32 (const unsigned char* bytes)
    {
        return (uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16
               | (uint32_t) bytes[3] << 24;
    }

    /** M11, M12, M21 and M22 as written in the state that getState gives: the blob's text, ahead
        of what JUCE's wrapper appends. Empty texts for a state that is not such a blob. */
    inline Coefficients coefficientsOf (const Bytes& state)
    {
        if (state.size() < 8 || littleEndian32 (state.data()) != StateBlobBytes::magic
            || littleEndian32 (state.data() + 4) > state.size() - 8)
            return {};

        const std::string text (state.begin() + 8, state.begin() + 8 + littleEndian32 (state.data() + 4));
        const char* names[] = { "M11", "M12", "M21", "M22" };
        Coefficients found;

        for (size_t i = 0; i < found.size(); ++i)
        {
            std::smatch match;

            if (std::regex_search (text, match, std::regex (std::string (" ") + names[i] + "=\"([^\"]*)\"")))
                found[i] = match[1];
        }

        return found;
    }

    inline Bytes blobOf (const Coefficients& c)
    {
        return StateBlobBytes::of ("<BrindleState M11=\"" + c[0] + "\" M12=\"" + c[1] + "\" M21=\"" + c[2]
                                   + "\" M22=\"" + c[3] + "\"/>");
    }
} // namespace Vst3Bundle
