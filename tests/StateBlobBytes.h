#pragma once

#include <array>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

/** The plug-in's state blob built and read byte by byte, apart from the plug-in's own code, for
    tests with or without JUCE: the magic number and the length, little-endian, then the text and
    zeros.
*/
namespace StateBlobBytes
{
    using Bytes = std::vector<unsigned char>;

    constexpr uint32_t magic = 0x21324356;

    inline void putLittleEndian32 (unsigned char* destination, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            destination[i] = (unsigned char) (value >> (8 * i));
    }

    inline Bytes make (uint32_t magicNumber, uint32_t length, const std::string& text, int trailingZeros = 2)
    {
        Bytes bytes (8 + text.size() + (size_t) trailingZeros, 0);
        putLittleEndian32 (bytes.data(), magicNumber);
        putLittleEndian32 (bytes.data() + 4, length);
        std::copy (text.begin(), text.end(), bytes.begin() + 8);
        return bytes;
    }

    using Coefficients = std::array<std::string, 4>;

    inline uint32_t littleEndian32 (const unsigned char* bytes)
    {
        return (uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16
               | (uint32_t) bytes[3] << 24;
    }

    /** M11, M12, M21 and M22 as written in a saved state: the blob's text, ahead of what a
        wrapper such as JUCE's VST3 one appends. Empty texts for a state that is not such a blob. */
    inline Coefficients coefficientsOf (const Bytes& state)
    {
        if (state.size() < 8 || littleEndian32 (state.data()) != magic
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

    /** The coefficients as the editor tests show them: "M11=1 M12=0.5 M21=0 M22=1". */
    inline std::string matrixText (const Coefficients& c)
    {
        return "M11=" + c[0] + " M12=" + c[1] + " M21=" + c[2] + " M22=" + c[3];
    }

    /** A well-formed blob of the text, which need not be XML. */
    inline Bytes of (const std::string& text, int trailingZeros = 2)
    {
        return make (magic, (uint32_t) text.size(), text, trailingZeros);
    }
} // namespace StateBlobBytes
