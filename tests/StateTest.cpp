/*
 * Checks the plug-in's state in both directions: the XML and bytes it writes, and what it takes
 * from good, damaged and cut-off input. Blobs to be read are mostly built by StateBlobBytes, so a
 * mistake shared by the plug-in's writer and reader would still show. The StateXml tests skip the
 * blob and call buildStateXml and applyStateXml directly. Each table row gets a processor of its
 * own, so nothing carries over from one row to the next.
 */
#include "core/BrindleAudioProcessor.h"
#include "state/StateBlob.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using StateBlobBytes::Bytes;
    using StateBlobBytes::make;

    Bytes stateOf (BrindleAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto* const data = static_cast<const unsigned char*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    void restore (BrindleAudioProcessor& processor, const Bytes& bytes)
    {
        processor.setStateInformation (bytes.data(), (int) bytes.size());
    }

    // In the order m11, m12, m21, m22, which the expected lists follow. The lists are compared
    // with ==, so -0 equals 0 and a NaN would match nothing.
    std::vector<double> coefficientsOf (const BrindleAudioProcessor& p)
    {
        return { p.m11.load(), p.m12.load(), p.m21.load(), p.m22.load() };
    }

    void setCoefficients (BrindleAudioProcessor& p, double a, double b, double c, double d)
    {
        p.m11 = a;
        p.m12 = b;
        p.m21 = c;
        p.m22 = d;
    }

    const std::string defaultText = R"(<BrindleState M11="1" M12="0" M21="0" M22="1"/>)";

    TEST (StateBlob, DefaultStateIsTheFiftySevenByteBlob)
    {
        BrindleAudioProcessor processor;
        const auto bytes = stateOf (processor);

        // 8 header bytes, 47 of text and 2 zeros make 57. The magic number 0x21324356 is stored
        // low byte first, hence 0x56 at index 0 and 0x21 at index 3.
        ASSERT_EQ (defaultText.size(), 47u);
        EXPECT_EQ (bytes, StateBlobBytes::of (defaultText));
        EXPECT_EQ (bytes.size(), 57u);
        EXPECT_EQ (bytes[0], 0x56);
        EXPECT_EQ (bytes[3], 0x21);
    }

    TEST (StateBlob, WritingReplacesWhatTheBlockHeld)
    {
        BrindleAudioProcessor processor;
        juce::MemoryBlock block (500);
        // Stale bytes would be 0xff, so the zeros at 8 + 47 = 55 and at 56 must have been written,
        // and the block must shrink from 500 bytes.
        block.fillWith (0xff);
        processor.getStateInformation (block);

        ASSERT_EQ (block.getSize(), 57u);
        EXPECT_EQ (block[55], 0);
        EXPECT_EQ (block[56], 0);
    }

    TEST (StateXml, AttributesCarryTheFormattedCoefficientsInOrder)
    {
        BrindleAudioProcessor processor;
        // Each value shows one formatting rule: nine significant digits drop the last 1 of
        // 0.1234567891, negative zero keeps its sign, the exponent has three digits, and a whole
        // number has no decimal point.
        setCoefficients (processor, 0.1234567891, -0.0, 0.00000000001, -2.0);
        const auto state = processor.buildStateXml();

        EXPECT_EQ (state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
                   R"(<BrindleState M11="0.123456789" M12="-0" M21="1e-011" M22="-2"/>)");
    }

    struct ReadingCase
    {
        const char* xml;
        std::vector<double> expected;
    };

    TEST (StateXml, AppliesTheReadingRule)
    {
        // Names match without regard to case, and of M22 and m22 the first counts. A number is
        // read from the front of the text: 2.5abc gives 2.5, 1,5 stops at the comma and gives 1,
        // letters give 0, and leading spaces are skipped.
        const std::vector<ReadingCase> cases = {
            { R"(<brindlestate m12="0.5"/>)", { 1, 0.5, 0, 1 } },
            { R"(<BrindleState/>)", { 1, 0, 0, 1 } },
            { R"(<BrindleState M11="2.5abc" M12="1,5" M21="letters" M22="  -3e2"/>)", { 2.5, 1, 0, -300 } },
            { R"(<BrindleState M22="7" m22="8"/>)", { 1, 0, 0, 7 } },
            { R"(<BrindleState M11="inf" M12="-inf" M21="0" M22="1"/>)",
              { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0, 1 } },
        };

        for (const auto& c : cases)
        {
            BrindleAudioProcessor processor;
            // An absent attribute must give its default, 1 on the diagonal and 0 elsewhere;
            // starting from 9 exposes a coefficient that was merely left alone.
            setCoefficients (processor, 9, 9, 9, 9);
            const auto xml = juce::parseXML (c.xml);
            // applyStateXml ignores null, so a row whose text did not parse has to stop here
            // rather than be compared with untouched nines.
            ASSERT_NE (xml, nullptr) << c.xml;
            processor.applyStateXml (xml.get());
            EXPECT_EQ (coefficientsOf (processor), c.expected) << c.xml;
        }
    }

    TEST (StateXml, IgnoresForeignOrMissingElements)
    {
        BrindleAudioProcessor processor;
        setCoefficients (processor, 9, 8, 7, 6);

        processor.applyStateXml (nullptr);
        processor.applyStateXml (juce::parseXML (R"(<OtherState M11="1"/>)").get());

        EXPECT_EQ (coefficientsOf (processor), (std::vector<double>{ 9, 8, 7, 6 }));
    }

    TEST (StateBlob, InvalidBlobsChangeNothing)
    {
        const std::string valid = R"(<BrindleState M11="5"/>)";
        const auto validBlob = StateBlobBytes::of (valid);
        // The lengths 2^31 and 2^32 - 1 turn negative if taken as signed 32-bit numbers. The zero
        // byte is appended as a char because a literal converted to std::string would end at it.
        const std::vector<std::pair<const char*, Bytes>> invalid = {
            { "empty", {} },
            { "only the header", Bytes (validBlob.begin(), validBlob.begin() + 8) },
            { "another magic number", make (0x21324357, (juce::uint32) valid.size(), valid) },
            { "length zero", make (StateBlob::magicNumber, 0, valid) },
            { "length of 2^31", make (StateBlob::magicNumber, 0x80000000u, valid) },
            { "length of 2^32 - 1", make (StateBlob::magicNumber, 0xffffffffu, valid) },
            { "text that is not XML", StateBlobBytes::of ("BrindleState M11=5") },
            { "a zero byte cutting the tag",
              StateBlobBytes::of (std::string ("<Brindle") + '\0' + "State M11=\"5\"/>") },
            { "an empty text", StateBlobBytes::of (std::string (1, '\0')) },
        };

        for (const auto& [name, bytes] : invalid)
        {
            BrindleAudioProcessor processor;
            // Four distinct values, none a default, expose a reset to the defaults as well as a
            // partial read.
            setCoefficients (processor, 9, 8, 7, 6);
            restore (processor, bytes);
            EXPECT_EQ (coefficientsOf (processor), (std::vector<double>{ 9, 8, 7, 6 })) << name;
        }

        // A null pointer with a plausible size, then good bytes with a negative size. Reading the
        // latter would set m11 to 5, so the defaults must stand.
        BrindleAudioProcessor processor;
        processor.setStateInformation (nullptr, 57);
        processor.setStateInformation (validBlob.data(), -1);
        EXPECT_EQ (coefficientsOf (processor), (std::vector<double>{ 1, 0, 0, 1 }));
    }

    TEST (StateBlob, ReadsTruncatedAndPaddedBlobs)
    {
        const std::string text = R"(<BrindleState M11="5"/>)";
        // The closing zeros are optional, and a length beyond the data is cut to what is there:
        // the third blob announces 1000 bytes of text but carries 23. In the last, the length
        // covers the junk too, yet reading ends at the zero byte.
        const std::vector<std::pair<const char*, Bytes>> readable = {
            { "ending after the text", StateBlobBytes::of (text, 0) },
            { "ending after the zero byte", StateBlobBytes::of (text, 1) },
            { "length beyond the bytes present", make (StateBlob::magicNumber, 1000, text, 0) },
            { "text stopped by an early zero byte", StateBlobBytes::of (text + '\0' + "junk") },
        };

        for (const auto& [name, bytes] : readable)
        {
            BrindleAudioProcessor processor;
            restore (processor, bytes);
            EXPECT_EQ (coefficientsOf (processor), (std::vector<double>{ 5, 0, 0, 1 })) << name;
        }
    }

    TEST (StateBlob, SaveChangeRestoreBringsBackTheSavedValues)
    {
        const auto inf = std::numeric_limits<double>::infinity();
        BrindleAudioProcessor processor;
        setCoefficients (processor, 0.1234567891, -inf, 1e-300, std::nan (""));
        const auto saved = stateOf (processor);

        setCoefficients (processor, 1, 2, 3, 4);
        restore (processor, saved);

        EXPECT_EQ (processor.m11.load(), 0.123456789);
        EXPECT_EQ (processor.m12.load(), -inf);
        EXPECT_EQ (processor.m21.load(), 1e-300);
        // NaN is unequal to itself, so EXPECT_EQ could not check it.
        EXPECT_TRUE (std::isnan (processor.m22.load()));
        // Rounding happens only once: the nine-digit text reads back to a value that formats to
        // the same text.
        EXPECT_EQ (stateOf (processor), saved);
    }
} // namespace
