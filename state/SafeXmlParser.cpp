/*
 * Feeds a complete text to expat in one call and turns its callbacks into a juce::XmlElement tree.
 * The builder keeps a stack of open elements with their finished children, and a buffer of
 * character data that is emptied into the innermost element when a tag, a processing instruction
 * or a CDATA boundary arrives. A closing element moves to its parent, or becomes the root if it
 * was the outermost. The first broken rule records a refusal, stops expat and silences later
 * callbacks. The root is handed out only when nothing was refused and expat reports success.
 */
#include "SafeXmlParser.h"

#include "RegularFileReader.h"

#include <expat.h>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
    // expat delivers names, values and text as UTF-8 whatever the encoding of its input, so this
    // also suits text read as ISO-8859-1.
    juce::String fromUtf8 (const XML_Char* text) { return juce::String::fromUTF8 (text); }

    bool isOnlyWhiteSpace (const juce::String& text) { return !text.containsNonWhitespaceChars(); }

    /** Builds the element tree from expat's callbacks, refusing what the parser's bounds and
        rules exclude by stopping expat. */
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (XML_Parser p)
            : parser (p)
        {
        }

        // Set as soon as the outermost element closes, which does not yet prove the text good:
        // "<a/><b/>" sets it to a before expat fails on b.
        std::unique_ptr<juce::XmlElement> root;
        // Empty until something is refused; guarded() also uses it as the sign to do nothing more.
        juce::String refusal;

        static void XMLCALL startElement (void* self, const XML_Char* name, const XML_Char** attributes)
        {
            guarded (self, [&] (TreeBuilder& b) { b.open (name, attributes); });
        }

        static void XMLCALL endElement (void* self, const XML_Char*)
        {
            guarded (self, [] (TreeBuilder& b) { b.close(); });
        }

        static void XMLCALL characterData (void* self, const XML_Char* text, int length)
        {
            // expat may deliver one run of text in several pieces, so they are collected here and
            // become an element later.
            guarded (self, [&] (TreeBuilder& b) { b.pendingText.append (text, (size_t) length); });
        }

        static void XMLCALL startCdata (void* self)
        {
            // Text before the section is closed off first: "a<![CDATA[b]]>c" gives three text
            // elements, a, b and c.
            guarded (self, [] (TreeBuilder& b) { b.flushText(); });
        }

        static void XMLCALL endCdata (void* self)
        {
            // Calls addText directly, since flushText would drop a section that is empty or holds
            // just white space.
            guarded (self, [] (TreeBuilder& b) { b.addText (fromUtf8 (b.pendingText.c_str())); });
        }

        static void XMLCALL processingInstruction (void* self, const XML_Char*, const XML_Char*)
        {
            // A processing instruction splits text, so "a<?x?>b" gives two text elements. Comments
            // have no handler, so "a<!--x-->b" gives the single text "ab".
            guarded (self, [] (TreeBuilder& b) { b.flushText(); });
        }

        static void XMLCALL startDoctype (void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            // Fires at the start of the declaration, before any entity declared inside it can be
            // used.
            guarded (self, [] (TreeBuilder& b) { b.refuse ("document type declarations are refused"); });
        }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            // Held in document order until close() prepends them from last to first: a, b, c go in
            // as c, b, a and stand in the right order again.
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        // expat is C: nothing may be thrown through it, and nothing runs once the text is refused.
        template <typename Action>
        static void guarded (void* self, Action&& action)
        {
            auto& builder = *static_cast<TreeBuilder*> (self);

            // expat may still deliver a callback after being stopped, such as the end of an empty
            // element refused at its start. Without this return, close() would pop an element that
            // open() did not push.
            if (builder.refusal.isNotEmpty())
                return;

            try
            {
                action (builder);
            }
            catch (...)
            {
                builder.refuse ("out of memory");
            }
        }

        void refuse (const juce::String& reason)
        {
            refusal = reason;
            // XML_FALSE makes the stop final rather than a pause, so XML_Parse returns an error.
            XML_StopParser (parser, XML_FALSE);
        }

        static int countAttributes (const XML_Char** attributes)
        {
            int count = 0;

            // The array holds name, value, name, value and so on up to a null name. Counting ends
            // at 65, one past the limit, which is enough to tell that there are too many.
            while (attributes[2 * count] != nullptr && count <= SafeXmlParser::maxAttributesPerElement)
                ++count;

            return count;
        }

        void open (const XML_Char* name, const XML_Char** attributes)
        {
            // Text before a child's tag belongs to the parent, so it must be added before the
            // child goes on the stack.
            flushText();

            // Tested before the push: with 64 elements open, the 65th is refused.
            if (stack.size() >= (size_t) SafeXmlParser::maxElementDepth)
                return refuse ("elements nested deeper than "
                               + juce::String (SafeXmlParser::maxElementDepth));

            const auto numAttributes = countAttributes (attributes);

            if (numAttributes > SafeXmlParser::maxAttributesPerElement)
                return refuse ("more than " + juce::String (SafeXmlParser::maxAttributesPerElement)
                               + " attributes on one element");

            auto element = std::make_unique<juce::XmlElement> (fromUtf8 (name));

            // expat has refused duplicate names already, so each call adds one attribute.
            for (int i = 0; i < numAttributes; ++i)
                element->setAttribute (juce::Identifier (fromUtf8 (attributes[2 * i])),
                                       fromUtf8 (attributes[2 * i + 1]));

            stack.push_back ({ std::move (element), {} });
        }

        void close()
        {
            // The last text belongs to the closing element and has to be added while that element
            // is still on top. expat reports an end only for an element it has opened, so the
            // stack is not empty here.
            flushText();
            auto closing = std::move (stack.back());
            stack.pop_back();

            // Prepending keeps the building linear: JUCE appends by walking the sibling list.
            for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
                closing.element->prependChildElement (child->release());

            if (stack.empty())
                root = std::move (closing.element);
            else
                stack.back().children.push_back (std::move (closing.element));
        }

        void flushText()
        {
            if (pendingText.empty())
                return;

            const auto text = fromUtf8 (pendingText.c_str());

            if (!isOnlyWhiteSpace (text))
                addText (text);

            pendingText.clear();
        }

        void addText (const juce::String& text)
        {
            pendingText.clear();

            if (!stack.empty())
                stack.back().children.push_back (
                    std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (text)));
        }

        // Not owned: parse() holds the handle that frees it.
        XML_Parser parser;
        std::vector<OpenElement> stack;
        std::string pendingText;
    };

    struct ParserDeleter
    {
        void operator() (XML_Parser parser) const noexcept { XML_ParserFree (parser); }
    };

    using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

    ParserHandle createParser (SafeXmlParser::Encoding encoding)
    {
        // Set here, the encoding overrides any the text declares.
        const auto* const name =
            encoding == SafeXmlParser::Encoding::oneCharacterPerByte ? "ISO-8859-1" : nullptr;
        return ParserHandle (XML_ParserCreate (name));
    }

    void connect (XML_Parser parser, TreeBuilder& builder)
    {
        // expat keeps this address and passes it to the callbacks as self, so the builder must
        // stay where it is while parsing.
        XML_SetUserData (parser, &builder);
        XML_SetElementHandler (parser, TreeBuilder::startElement, TreeBuilder::endElement);
        XML_SetCharacterDataHandler (parser, TreeBuilder::characterData);
        XML_SetCdataSectionHandler (parser, TreeBuilder::startCdata, TreeBuilder::endCdata);
        XML_SetProcessingInstructionHandler (parser, TreeBuilder::processingInstruction);
        XML_SetStartDoctypeDeclHandler (parser, TreeBuilder::startDoctype);
    }
} // namespace

SafeXmlParser::Result SafeXmlParser::parse (const void* text, size_t sizeInBytes, Encoding encoding)
{
    // expat takes the length as an int, so a size above 2147483647 would not survive the cast
    // below.
    if (text == nullptr || sizeInBytes > (size_t) std::numeric_limits<int>::max())
        return { nullptr, "no text" };

    const auto parser = createParser (encoding);

    if (parser == nullptr)
        return { nullptr, "out of memory" };

    TreeBuilder builder (parser.get());
    connect (parser.get(), builder);

    // XML_TRUE marks this as the last piece, so an element left open is an error now instead of a
    // wait for more text.
    const auto status =
        XML_Parse (parser.get(), static_cast<const char*> (text), (int) sizeInBytes, XML_TRUE);

    // Asked first because expat's own message after a stop would say just that parsing was
    // aborted.
    if (builder.refusal.isNotEmpty())
        return { nullptr, builder.refusal };

    if (status != XML_STATUS_OK || builder.root == nullptr)
        return { nullptr, fromUtf8 (XML_ErrorString (XML_GetErrorCode (parser.get()))) };

    return { std::move (builder.root), {} };
}

std::unique_ptr<juce::XmlElement> SafeXmlParser::parseFile (const juce::File& file, size_t maxSize)
{
    const auto contents = RegularFileReader::read (file, maxSize);

    // The reason is dropped: a missing file and one that is too large both give null.
    if (contents.outcome != RegularFileReader::Outcome::read)
        return nullptr;

    return parse (contents.bytes.getData(), contents.bytes.getSize(), Encoding::declaredInText).root;
}

const juce::String* SafeXmlParser::findAttributeIgnoringCase (const juce::XmlElement& element,
                                                              juce::StringRef name)
{
    // XML allows names that differ just in case, so with m11="1" M11="2" the first, 1, is found.
    // The pointer refers into the element and is valid no longer than that attribute.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (name))
            return &element.getAttributeValue (i);

    return nullptr;
}
