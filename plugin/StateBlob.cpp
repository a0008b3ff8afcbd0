/*
 * Turns an XmlElement into a binary blob and back. The blob holds the magic number and the text's
 * length, both little-endian 32-bit numbers, then the XML on one line at one byte per character,
 * then two zero bytes. Reading checks the header before it parses, and gives null where no element
 * can be had.
 */
#include "StateBlob.h"

#include <cstring>

namespace
{
    constexpr int headerSize = 8;

    void writeLittleEndian32 (juce::uint8* destination, juce::uint32 value) noexcept
    {
        // Copied bytewise, so the destination need not be aligned.
        value = juce::ByteOrder::swapIfBigEndian (value);
        std::memcpy (destination, &value, sizeof (value));
    }

    juce::String singleLineText (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // One character per byte, up to the first zero byte.
    juce::String textFromBytes (const juce::uint8* bytes, int maxLength)
    {
        juce::Array<juce::juce_wchar> characters;

        for (int i = 0; i < maxLength && bytes[i] != 0; ++i)
            characters.add (bytes[i]);

        return juce::String (juce::CharPointer_UTF32 (characters.getRawDataPointer()),
                             (size_t) characters.size());
    }
} // namespace

void StateBlob::write (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    const auto text = singleLineText (element);
    const auto length = (size_t) text.length();

    // Emptied first, so that the growth below zeroes every byte and none of the old content stays.
    // A text of 100 characters makes 100 + 8 + 2 = 110 bytes.
    destination.setSize (0);
    destination.setSize (length + headerSize + 2, true);
    auto* const bytes = static_cast<juce::uint8*> (destination.getData());

    writeLittleEndian32 (bytes, magicNumber);
    writeLittleEndian32 (bytes + 4, (juce::uint32) length);

    auto character = text.getCharPointer();

    for (size_t i = 0; i < length; ++i)
        bytes[headerSize + i] = (juce::uint8) character.getAndAdvance();
}

std::unique_ptr<juce::XmlElement> StateBlob::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return nullptr;

    const auto* const bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return nullptr;

    // Compared as signed 32-bit numbers: a stored length of 2^31 or more gives no text.
    const auto storedLength = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (storedLength == 0)
        return nullptr;

    // The shorter length wins, so a stored length cannot lead past the data: 50 bytes that claim
    // 100 characters give jmin (42, 100) = 42.
    const auto text = textFromBytes (bytes + headerSize, juce::jmin (sizeInBytes - headerSize, storedLength));

    if (text.isEmpty())
        return nullptr;

    return juce::XmlDocument::parse (text);
}
