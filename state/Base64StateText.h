#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** A state blob as the text LV2 hosts keep it: JUCE's base64 form, the byte count in decimal, a
    dot, then six bits a character (juce::MemoryBlock::toBase64Encoding).

    Decoding reads text from a host's project or a preset file, so nothing in it is trusted: only
    a count of plain decimal digits up to StateFormat::maxDocumentSize, followed by exactly as many
    characters of JUCE's alphabet as that count takes, is read. A host may keep the text with its
    terminating zero.
*/
struct Base64StateText
{
    static juce::String encode (const juce::MemoryBlock& blob);

    /** The bytes of the text, or nothing if it is not exactly one such encoding. */
    static std::optional<juce::MemoryBlock> decode (const char* text, size_t size);
};
