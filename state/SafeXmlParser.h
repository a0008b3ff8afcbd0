#pragma once

#include "state/StateFormat.h"

#include <juce_core/juce_core.h>

#include <memory>

/** Reads XML that anyone may have written (a host's project, a folder of presets) into the
    juce::XmlElement the rest of the program uses.

    expat does the parsing: it keeps its own stack, so nesting cannot overflow ours, and it reads
    nothing past the bytes it is given. Text that is not well-formed XML, a document type
    declaration (and with it every entity beyond XML's five) and documents past the bounds below
    give no element at all, so a caller never applies half a document.

    The element is shaped as JUCE 7's own parser shapes it: character data between tags, merged
    across comments, becomes one text element unless it is only white space, and each CDATA
    section becomes a text element of its own.
*/
class SafeXmlParser
{
public:
    /** Far beyond any state; a state is one element with a handful of attributes. */
    static constexpr int maxElementDepth = 64;
    static constexpr int maxAttributesPerElement = 64;

    /** A state chunk's text is one character per byte; a file says its own encoding (UTF-8
        unless it has a byte-order mark or a declaration saying otherwise). */
    enum class Encoding
    {
        oneCharacterPerByte,
        declaredInText
    };

    struct Result
    {
        std::unique_ptr<juce::XmlElement> root;
        juce::String error; // why there is no root
    };

    static Result parse (const void* text, size_t sizeInBytes, Encoding encoding);

    /** The root of an XML file of at most maxSize bytes, read as RegularFileReader reads (only a
        regular file, without waiting on it); null if it cannot be read or gives no element.
    */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, size_t maxSize);

    /** The value of the element's first attribute of that name, compared without regard to case;
        null if it has none. People and other programs writing these documents do not always keep
        a name's case, and JUCE 7 matches names exactly.
    */
    static const juce::String* findAttributeIgnoringCase (const juce::XmlElement& element,
                                                          juce::StringRef name);
};
