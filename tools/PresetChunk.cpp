/*
 * Turns a preset file into a state chunk, and a chunk back into readable text. Reading passes the
 * file through a size-limited reader, the XML parser and the blob writer in turn; describing uses
 * the matching blob reader and lists the root's attributes. A failure in reading ends the command,
 * whereas an unusable chunk is only reported in the returned text.
 */
#include "PresetChunk.h"

#include "state/RegularFileReader.h"
#include "state/SafeXmlParser.h"
#include "state/StateBlob.h"
#include "state/StateFormat.h"

namespace
{
    // Called only for outcomes other than read; that case shares the exit of failed, which gives
    // the system's own error text.
    juce::String reasonFor (const RegularFileReader::Result& contents)
    {
        switch (contents.outcome)
        {
            case RegularFileReader::Outcome::missing:
                return "no such file";
            case RegularFileReader::Outcome::notARegularFile:
                return "not a regular file";
            case RegularFileReader::Outcome::tooLarge:
                // Integer division gives whole MiB: 1048576 bytes would show as 1.
                return "larger than " + juce::String (StateFormat::maxDocumentSize / (1024 * 1024)) + " MiB";
            case RegularFileReader::Outcome::failed:
            case RegularFileReader::Outcome::read:
                break;
        }

        return contents.systemError;
    }
} // namespace

std::vector<unsigned char> PresetChunk::read (const juce::File& file)
{
    // Does not return, because fail throws; the dereference of parsed.root further down depends on
    // that.
    const auto failWith = [&file] (const juce::String& reason)
    { juce::ConsoleApplication::fail ("cannot read the preset " + file.getFullPathName() + ": " + reason); };

    const auto contents = RegularFileReader::read (file, StateFormat::maxDocumentSize);

    if (contents.outcome != RegularFileReader::Outcome::read)
        failWith (reasonFor (contents));

    // The same reader as the plug-in's own: no document type, so no entity and no other file.
    const auto parsed = SafeXmlParser::parse (contents.bytes.getData(),
                                              contents.bytes.getSize(),
                                              SafeXmlParser::Encoding::declaredInText);

    if (parsed.root == nullptr)
        failWith ("not XML (" + parsed.error + ")");

    // The plug-in reads a state's tag and attributes only, and JUCE's single-line writer fails on
    // a child element after text, so the children stay behind.
    auto state = *parsed.root;
    state.deleteAllChildElements();

    juce::MemoryBlock blob;
    StateBlob::write (state, blob);
    const auto* const bytes = static_cast<const unsigned char*> (blob.getData());
    // Copies the bytes, since blob is freed on return.
    return { bytes, bytes + blob.getSize() };
}

juce::String PresetChunk::describeState (const std::vector<unsigned char>& chunk)
{
    const auto state = StateBlob::read (chunk.data(), (int) chunk.size());

    if (state == nullptr || !state->hasTagName (StateFormat::rootTag))
        return "no Brindle state in the " + juce::String ((juce::int64) chunk.size()) + "-byte chunk";

    juce::StringArray coefficients;

    // Attributes keep their stored order; a root without any gives an empty text.
    for (int i = 0; i < state->getNumAttributes(); ++i)
        coefficients.add (state->getAttributeName (i) + "=" + state->getAttributeValue (i));

    return coefficients.joinIntoString (" ");
}
