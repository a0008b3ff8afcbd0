/*
 * Checks a text codec for state blobs against JUCE's own Base64 format: a decimal byte count, a
 * dot, then six bits a character. One table pairs bytes with their exact text and is run both
 * ways; another lists texts the decoder must refuse. The size limit is tested from both sides: a
 * blob of the largest size must survive the round trip, and a count one above it must be refused
 * even with the right number of characters.
 */
#include "state/Base64StateText.h"
#include "state/StateFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<unsigned char>;

    juce::MemoryBlock blockOf (const Bytes& bytes) { return { bytes.data(), bytes.size() }; }

    // JUCE's text for the bytes, and with the terminator an atom:String keeps.
    struct Encoding
    {
        Bytes bytes;
        const char* text;
    };

    // After the dot, n bytes take (n * 8 + 5) / 6 characters: none for 0 bytes, 2 for 1, 4 for 3
    // and 6 for 4.
    const Encoding encodings[] = {
        { {}, "0." },
        { { 0x00 }, "1..." },
        { { 0xff }, "1.+C" },
        { { 'B', 'r', 'i' }, "3.BIWZ" },
        { { 0x01, 0x02, 0x03, 0x04 }, "4.AHv.D." },
    };

    TEST (Base64StateText, EncodesAsJuceAndDecodesItsOwnTextWithOrWithoutTheTerminator)
    {
        for (const auto& row : encodings)
        {
            SCOPED_TRACE (row.text);
            const auto block = blockOf (row.bytes);
            // The codec and JUCE are each held against the table, so a change in JUCE's format
            // shows apart from one in the codec.
            EXPECT_EQ (Base64StateText::encode (block), juce::String (row.text));
            EXPECT_EQ (block.toBase64Encoding(), juce::String (row.text));

            const std::string text (row.text);

            // The second size takes in the zero that c_str() keeps after the text.
            for (const auto size : { text.size(), text.size() + 1 })
            {
                const auto decoded = Base64StateText::decode (text.c_str(), size);
                ASSERT_TRUE (decoded.has_value()) << "size " << size;
                EXPECT_EQ (*decoded, block);
            }
        }
    }

    TEST (Base64StateText, DecodesTheLargestBlobAllowed)
    {
        juce::MemoryBlock largest (StateFormat::maxDocumentSize);
        largest.fillWith (0x5a);
        const auto text = Base64StateText::encode (largest);

        const auto decoded = Base64StateText::decode (text.toRawUTF8(), text.getNumBytesAsUTF8());
        ASSERT_TRUE (decoded.has_value());
        EXPECT_EQ (*decoded, largest);
    }

    const std::string refused[] = {
        "",
        ".",
        "1",
        "AAAA",
        // Counts with a sign, beyond every integer type, or beyond the largest state.
        "-1.",
        "-2147483648.",
        "4294967295.",
        "99999999999999999999.",
        "18446744073709551616.A",
        "+1.AB",
        "-0.",
        std::to_string (StateFormat::maxDocumentSize + 1) + "."
            + std::string (((StateFormat::maxDocumentSize + 1) * 8 + 5) / 6, 'A'),
        // Counts not in plain decimal.
        " 1.AB",
        "1 .AB",
        "01.AB",
        "0x1.AB",
        "1e0.AB",
        // Text not of its count's length.
        "0.A",
        "1.A",
        "1.ABC",
        "3.BIW",
        "3.BIWZA",
        "2." + std::string (1 << 20, 'A'),
        // Characters outside JUCE's alphabet, or a zero inside.
        "1.A=",
        "1.A/",
        "1.A-",
        "3.BIW\xc3",
        std::string ("1.\0A", 4),
        std::string ("2.A\0C", 5),
        "1.A\n",
    };

    TEST (Base64StateText, RefusesTextThatIsNotExactlyOneEncoding)
    {
        for (const auto& text : refused)
        {
            // Cut short, as some rows run to a million characters and would flood a failure's
            // message.
            SCOPED_TRACE (text.substr (0, 40));
            EXPECT_FALSE (Base64StateText::decode (text.data(), text.size()).has_value());
        }

        // The table's empty row still passes a valid address, so null needs a check of its own.
        EXPECT_FALSE (Base64StateText::decode (nullptr, 0).has_value());
    }
} // namespace
