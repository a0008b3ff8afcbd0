/*
 * Prints a byte count and then cuts the bytes into lines of 16, which hexLine() formats one at a
 * time. Empty input gives just "0 bytes".
 */
#include "HexDump.h"

namespace
{
    constexpr size_t bytesPerLine = 16;

    juce::String hexLine (const unsigned char* bytes, size_t count, size_t offset)
    {
        juce::String hex, characters;

        // Runs over all 16 places even on a short last line, filling missing bytes with three
        // blanks so that the character column stays aligned.
        for (size_t i = 0; i < bytesPerLine; ++i)
        {
            const auto isByte = i < count;
            hex << (isByte ? juce::String::toHexString (bytes[i]).paddedLeft ('0', 2) : juce::String ("  "))
                << " ";

            if (isByte)
                characters << (bytes[i] >= 0x20 && bytes[i] < 0x7f ? (juce::juce_wchar) bytes[i]
                                                                   : (juce::juce_wchar) '.');
        }

        return "  " + juce::String::toHexString ((juce::int64) offset).paddedLeft ('0', 4) + "  " + hex + " "
               + characters + "\n";
    }
} // namespace

juce::String HexDump::format (const std::vector<unsigned char>& bytes)
{
    auto text = juce::String ((juce::int64) bytes.size()) + " bytes\n";

    // For 20 bytes this makes a line of 16 at offset 0000 and one of 4 at offset 0010.
    for (size_t offset = 0; offset < bytes.size(); offset += bytesPerLine)
        text += hexLine (bytes.data() + offset, juce::jmin (bytesPerLine, bytes.size() - offset), offset);

    return text;
}
