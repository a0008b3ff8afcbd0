#include "PresetChunk.h"

#include "plugin/BrindleAudioProcessor.h"
#include "plugin/StateBlob.h"
#include "toolkit/StateFileManager.h"

std::vector<unsigned char> PresetChunk::read (const juce::File& file)
{
    const auto failWith = [&file] (const juce::String& reason)
    { juce::ConsoleApplication::fail ("cannot read the preset " + file.getFullPathName() + ": " + reason); };

    if (!file.existsAsFile())
        failWith ("no such file");

    juce::FileInputStream stream (file);

    if (!stream.openedOk())
        failWith (stream.getStatus().getErrorMessage());

    if (stream.getTotalLength() > (juce::int64) StateFileManager::maxPresetFileSize)
        failWith ("larger than 1 MiB");

    // Parsed from text rather than from the file, so that no external entity is ever opened.
    juce::XmlDocument document (stream.readEntireStreamAsString());
    const auto root = document.getDocumentElement();

    if (root == nullptr)
    {
        const auto error = document.getLastParseError();
        failWith (error.isEmpty() ? "not XML" : "not XML (" + error + ")");
    }

    juce::MemoryBlock blob;
    StateBlob::write (*root, blob);
    const auto* const bytes = static_cast<const unsigned char*> (blob.getData());
    return { bytes, bytes + blob.getSize() };
}

juce::String PresetChunk::describeState (const std::vector<unsigned char>& chunk)
{
    const auto state = StateBlob::read (chunk.data(), (int) chunk.size());

    if (state == nullptr || !state->hasTagName (BrindleAudioProcessor::stateTag))
        return "no Brindle state in the " + juce::String ((juce::int64) chunk.size()) + "-byte chunk";

    juce::StringArray coefficients;

    for (int i = 0; i < state->getNumAttributes(); ++i)
        coefficients.add (state->getAttributeName (i) + "=" + state->getAttributeValue (i));

    return coefficients.joinIntoString (" ");
}
