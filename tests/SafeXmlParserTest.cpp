/*
 * Checks `SafeXmlParser` mainly against JUCE's own parser: both read the same text, and the
 * elements they return are written out again and compared as strings. The text comes from a seeded
 * generator of random elements and from short hand-written documents. Other tests cover the choice
 * of encoding, the limits on depth and attributes, and the reason given for each refusal. A
 * refused document has a null `root` and its reason in `error`, so the tests check `root` before
 * they use it.
 */
#include "state/SafeXmlParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using Encoding = SafeXmlParser::Encoding;

    // Hands over the bytes with their length, so the end of the text does not depend on a
    // terminating zero.
    SafeXmlParser::Result parse (const std::string& text, Encoding encoding = Encoding::declaredInText)
    {
        return SafeXmlParser::parse (text.data(), text.size(), encoding);
    }

    // Writing on a single line leaves out the line breaks and indentation of the normal layout,
    // which could be mistaken for differences in the text itself.
    juce::String singleLine (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    /** Random elements of the kinds JUCE's writer can produce: names, values and text with
        characters that need escaping, text that is only white space, nesting. */
    class RandomElements
    {
    public:
        // The same seed gives the same sequence of documents, so a failure comes back on the next
        // run.
        explicit RandomElements (juce::int64 seed)
            : random (seed)
        {
        }

        // Builds an element with up to four attributes and up to three children, each child
        // another element or a piece of text. Only depths 0 to 3 get children, so recursion ends
        // at depth 4 and a document is at most five elements deep.
        std::unique_ptr<juce::XmlElement> next (int depth = 0)
        {
            auto element = std::make_unique<juce::XmlElement> (pick (tags));

            // Picking a name twice replaces the earlier value, so the element may end up with
            // fewer attributes but never with a duplicate, which the parser would refuse.
            for (int i = random.nextInt (5); --i >= 0;)
                element->setAttribute (pick (attributeNames), text());

            // The parent takes ownership of the child it is given, hence the `release()`. The
            // count is drawn once, when the loop starts.
            for (int i = depth < 4 ? random.nextInt (4) : 0; --i >= 0;)
                element->addChildElement (random.nextBool() ? next (depth + 1).release()
                                                            : juce::XmlElement::createTextElement (text()));

            return element;
        }

    private:
        // Up to seven characters, possibly none. Tabs and line ends are included because a parser
        // turns them into spaces in an attribute unless they were written as references. The last
        // three characters take two, three and four bytes in UTF-8.
        juce::String text()
        {
            const juce::juce_wchar alphabet[] = { 'a', 'Z', '0', '9', '.',  '-', ' ',  '\t',   '\n',   '\r',
                                                  '<', '>', '&', '"', '\'', ']', 0xe9, 0x20ac, 0x1f600 };
            juce::String result;

            for (int i = random.nextInt (8); --i >= 0;)
                result += juce::String::charToString (alphabet[random.nextInt ((int) std::size (alphabet))]);

            return result;
        }

        // The length comes from the array's type, so a name added to either list is picked without
        // any other change.
        template <size_t n>
        const char* pick (const char* const (&names)[n])
        {
            return names[random.nextInt ((int) n)];
        }

        static constexpr const char* tags[] = { "BrindleState", "brindlestate", "Child",
                                                "x-y",          "a.b",          "ns:tag" };
        // `M11` and `m11` differ only in case and can occur on one element, where they must stay
        // two attributes.
        static constexpr const char* attributeNames[] = { "M11", "m11", "M12", "value", "x-y", "a.b", "_z" };

        juce::Random random;
    };

    TEST (SafeXmlParser, ReadsWhatJucesWriterWroteAsJucesParserDoes)
    {
        RandomElements elements (1);

        for (int i = 0; i < 500; ++i)
        {
            const auto written = elements.next();
            const auto document = written->toString();
            // JUCE's parser sets the expected result. If it could not read the document there
            // would be nothing to compare with, so that is checked first.
            const auto expected = juce::parseXML (document);
            ASSERT_NE (expected, nullptr) << document;

            const auto read = parse (document.toStdString());
            ASSERT_NE (read.root, nullptr) << document << "\n" << read.error;
            EXPECT_EQ (read.root->toString(), expected->toString()) << document;

            // The writer escapes all but ASCII, so a chunk's one character per byte reads the same.
            const auto asChunk = parse (document.toStdString(), Encoding::oneCharacterPerByte);
            ASSERT_NE (asChunk.root, nullptr) << document << "\n" << asChunk.error;
            EXPECT_EQ (asChunk.root->toString(), expected->toString()) << document;
        }
    }

    TEST (SafeXmlParser, ReadsChunkTextOneCharacterPerByte)
    {
        // A lone 0xe9 byte followed by a quote is not valid UTF-8. Read as one character per byte
        // it is U+00E9, whose UTF-8 form is the two bytes c3 a9 expected below.
        const std::string latin1 = "<S v=\"caf\xe9\"/>";
        const auto read = parse (latin1, Encoding::oneCharacterPerByte);
        ASSERT_NE (read.root, nullptr) << read.error;
        EXPECT_EQ (read.root->getStringAttribute ("v"),
                   juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));

        // The encoding passed by the caller wins over the one the header declares; read as UTF-8,
        // these bytes would be malformed.
        const auto declaredOtherwise =
            parse ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + latin1, Encoding::oneCharacterPerByte);
        ASSERT_NE (declaredOtherwise.root, nullptr) << declaredOtherwise.error;
        EXPECT_EQ (declaredOtherwise.root->getStringAttribute ("v"), read.root->getStringAttribute ("v"));
    }

    // A depth of 2 gives `<a><a></a></a>`, so the outermost element counts as depth 1.
    std::string nestedTo (int depth)
    {
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<a>";

        for (int i = 0; i < depth; ++i)
            text += "</a>";

        return text;
    }

    // A count of 2 gives `<S a0="0" a1="1"/>`. The names are numbered so that a refusal comes from
    // the count and not from a duplicate.
    std::string withAttributes (int count)
    {
        std::string text = "<S";

        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";

        return text + "/>";
    }

    TEST (SafeXmlParser, BoundsDepthAndAttributes)
    {
        // Both limits are inclusive: a document exactly at the limit is read, and one more level
        // or attribute is refused. Taking the limits from the parser keeps the table right if they
        // change.
        const auto depth = SafeXmlParser::maxElementDepth;
        const auto attributes = SafeXmlParser::maxAttributesPerElement;
        const struct
        {
            std::string text;
            bool read;
        } table[] = {
            { nestedTo (depth), true },
            { nestedTo (depth + 1), false },
            { withAttributes (attributes), true },
            { withAttributes (attributes + 1), false },
        };

        for (const auto& row : table)
            EXPECT_EQ (parse (row.text).root != nullptr, row.read) << row.text.substr (0, 40);

        // Checks that an element at the limit arrives whole. The last attribute must have the
        // highest number in both name and value, which would not hold if one were dropped or the
        // order changed.
        const auto wide = parse (withAttributes (attributes)).root;
        ASSERT_EQ (wide->getNumAttributes(), attributes);
        EXPECT_EQ (wide->getAttributeName (attributes - 1), "a" + juce::String (attributes - 1));
        EXPECT_EQ (wide->getAttributeValue (attributes - 1), juce::String (attributes - 1));
    }

    TEST (SafeXmlParser, RefusesWhatIsNotWellFormedOrDeclaresATypeAndSaysWhy)
    {
        // Each reason is only a part of the message, so "nested deeper than" matches whatever
        // follows it. A document type is refused even when it declares no entity, as in the first
        // of its two rows.
        const std::pair<std::string, const char*> table[] = {
            { "", "no element found" },
            { "<S a=\"1\"", "unclosed token" },
            { "<S>", "no element found" },
            { "<S/>junk", "junk after document element" },
            { "<S a=\"1\" a=\"2\"/>", "duplicate attribute" },
            { "<S a=\"&x;\"/>", "undefined entity" },
            { "<!DOCTYPE S><S/>", "document type declarations are refused" },
            { "<!DOCTYPE S [<!ENTITY x \"1\">]><S a=\"&x;\"/>", "document type declarations are refused" },
            { nestedTo (SafeXmlParser::maxElementDepth + 1), "nested deeper than" },
            { withAttributes (SafeXmlParser::maxAttributesPerElement + 1), "attributes on one element" },
            // JUCE writes a C0 control character as a reference, which XML 1.0 does not allow.
            { "<S a=\"&#1;\"/>", "reference to invalid character number" },
        };

        for (const auto& [text, reason] : table)
        {
            const auto read = parse (text);
            EXPECT_EQ (read.root, nullptr) << text.substr (0, 40);
            EXPECT_TRUE (read.error.contains (reason)) << text.substr (0, 40) << ": " << read.error;
        }
    }

    TEST (SafeXmlParser, ShapesTextAsJucesParserDoes)
    {
        // Cases where parsers may differ: text split by a comment or a CDATA section, white space
        // alone between elements, a space written as a reference, and a CRLF line end.
        // `&lt;&#65;&#x42;` stands for `<AB`, joined from three references.
        const char* const documents[] = {
            "<S>a<!-- c -->b</S>", "<S>a<![CDATA[ ]]>b</S>", "<S> <T/> </S>", "<S>&lt;&#65;&#x42;</S>",
            "<S>x\r\ny</S>",       "<S><![CDATA[<&>]]></S>", "<S>&#32;</S>",
        };

        for (const auto* text : documents)
        {
            const auto read = parse (text);
            ASSERT_NE (read.root, nullptr) << text << ": " << read.error;
            EXPECT_EQ (singleLine (*read.root), singleLine (*juce::parseXML (text))) << text;
        }
    }
} // namespace
