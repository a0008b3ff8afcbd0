#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Bytes as text: the size, then 16 bytes a line in hexadecimal with their printable characters. */
struct HexDump
{
    static juce::String format (const std::vector<unsigned char>& bytes);
};
