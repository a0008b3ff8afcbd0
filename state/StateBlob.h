#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The binary form in which a state element travels to the host and back.

    Layout, little-endian: the magic number 0x21324356, the length n of the XML text, n bytes of
    single-line XML without a declaration, a zero byte and one spare zero byte.

    JUCE 7's copyXmlToBinary/getXmlFromBinary write a declaration and decode UTF-8, while the
    chunks in hosts' stored projects have no declaration and one character a byte; these two
    routines write and read that form.
*/
struct StateBlob
{
    static constexpr juce::uint32 magicNumber = 0x21324356;

    /** Replaces the contents of the destination with the blob of the element. */
    static void write (const juce::XmlElement& element, juce::MemoryBlock& destination);

    /** The outermost element of a blob, or null if the bytes are not a readable blob: larger than
        StateFormat::maxDocumentSize, cut short or not well-formed XML (see SafeXmlParser). */
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};
