#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** The plug-in's state blob built byte by byte, apart from the plug-in's own writer, for tests
    with or without JUCE: the magic number and the length, little-endian, then the text and zeros.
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

    /** A well-formed blob of the text, which need not be XML. */
    inline Bytes of (const std::string& text, int trailingZeros = 2)
    {
        return make (magic, (uint32_t) text.size(), text, trailingZeros);
    }
} // namespace StateBlobBytes
