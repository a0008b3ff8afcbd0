#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A preset file's root element without its children, in the blob form that the plug-in takes as
    its state chunk. */
struct PresetChunk
{
    /** Takes files up to the editor's preset size limit. Ends the command with a one-line
        message if the file cannot be read, is not a regular file, is larger or is not
        well-formed XML (read as the plug-in reads its chunks, see SafeXmlParser).
    */
    static std::vector<unsigned char> read (const juce::File& presetFile);

    /** The coefficients that a chunk read back from the plug-in holds, as "M11=1 M12=0 ...", or
        what it is if it holds no Brindle state.
    */
    static juce::String describeState (const std::vector<unsigned char>& chunk);
};
