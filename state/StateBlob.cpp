/*
 * Packs an element's text behind an 8-byte header and unpacks such a block again. Both directions
 * take one character as one byte: writing narrows each character, and reading tells the parser to
 * expect that form. Reading checks the size, the magic number and the stored length before any
 * text reaches the parser, and gives null at the first that does not fit.
 */
#include "StateBlob.h"

#include "state/SafeXmlParser.h"
#include "state/StateFormat.h"

#include <cstring>

namespace
{
    constexpr int headerSize = 8;

    void writeLittleEndian32 (juce::uint8* destination, juce::uint32 value) noexcept
    {
        value = juce::ByteOrder::swapIfBigEndian (value);
        std::memcpy (destination, &value, sizeof (value));
    }

    juce::String singleLineText (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // The text ends at the first zero byte, if one comes before its stored length.
    size_t textLength (const juce::uint8* bytes, size_t maxLength) noexcept
    {
        const auto* const zero = std::memchr (bytes, 0, maxLength);
        return zero != nullptr ? (size_t) (static_cast<const juce::uint8*> (zero) - bytes) : maxLength;
    }
} // namespace

void StateBlob::write (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    const auto text = singleLineText (element);
    const auto length = (size_t) text.length();

    // Emptied first because setSize zeroes just the bytes it adds; otherwise old contents could
    // remain in the two closing bytes.
    destination.setSize (0);
    destination.setSize (length + headerSize + 2, true);
    auto* const bytes = static_cast<juce::uint8*> (destination.getData());

    writeLittleEndian32 (bytes, magicNumber);
    writeLittleEndian32 (bytes + 4, (juce::uint32) length);

    // Stepping a pointer keeps the copy linear, since indexing a juce::String walks its UTF-8 from
    // the start each time.
    auto character = text.getCharPointer();

    for (size_t i = 0; i < length; ++i)
        bytes[headerSize + i] = (juce::uint8) character.getAndAdvance();
}

std::unique_ptr<juce::XmlElement> StateBlob::read (const void* data, int sizeInBytes)
{
    // Exactly 8 bytes would be a header without text. A negative size also fails the second test,
    // before the cast could make it huge.
    if (data == nullptr || sizeInBytes <= headerSize || (size_t) sizeInBytes > StateFormat::maxDocumentSize)
        return nullptr;

    const auto* const bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return nullptr;

    // Compared as signed 32-bit numbers: a stored length of 2^31 or more gives no text.
    const auto storedLength = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (storedLength <= 0)
        return nullptr;

    const auto* const text = bytes + headerSize;
    // The smaller length wins, so the search stays inside the block: in 108 bytes with a stored
    // length of 500, at most 100 are looked at.
    const auto length = textLength (text, (size_t) juce::jmin (sizeInBytes - headerSize, storedLength));

    if (length == 0)
        return nullptr;

    return SafeXmlParser::parse (text, length, SafeXmlParser::Encoding::oneCharacterPerByte).root;
}
