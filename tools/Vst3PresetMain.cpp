// brindle-vst3-preset: makes a factory preset's .vstpreset file from its XML file through the
// built Brindle.vst3, so that the file's component state is what the bundle itself writes.
#include "hosts/Vst3MemoryStream.h"
#include "hosts/Vst3TestHost.h"
#include "state/SafeXmlParser.h"
#include "state/StateBlob.h"
#include "state/StateFormat.h"

#include <public.sdk/source/vst/vstpresetfile.h>

#include <iostream>

namespace
{
    int failure (const std::string& message)
    {
        std::cerr << "brindle-vst3-preset: " << message << "\n";
        return 1;
    }
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 4)
        return failure ("usage: brindle-vst3-preset BUNDLE PRESET.xml OUT.vstpreset");

    const juce::File presetFile (juce::String::fromUTF8 (argv[2]));
    const auto element = SafeXmlParser::parseFile (presetFile, StateFormat::maxDocumentSize);

    if (element == nullptr)
        return failure (presetFile.getFullPathName().toStdString() + " is no readable preset");

    juce::MemoryBlock blob;
    StateBlob::write (*element, blob);

    Vst3TestHost host (argv[1]);

    if (!host.isLoaded())
        return failure (host.getError());

    const auto* const blobBytes = static_cast<const unsigned char*> (blob.getData());

    if (!host.setState (Vst3TestHost::Bytes (blobBytes, blobBytes + blob.getSize())))
        return failure ("the bundle refused " + presetFile.getFullPathName().toStdString() + ": "
                        + host.getError());

    // What a host saves as the component's state, so what it hands back when the preset loads.
    const auto state = host.getState();

    if (state.empty())
        return failure ("the bundle wrote no state: " + host.getError());

    Vst3MemoryStream componentState (state), presetStream;
    const auto saved =
        Steinberg::Vst::PresetFile::savePreset (&presetStream,
                                                Steinberg::FUID::fromTUID (host.getClassId().data()),
                                                &componentState);
    const auto& bytes = presetStream.getBytes();

    if (!saved || !juce::File (juce::String::fromUTF8 (argv[3])).replaceWithData (bytes.data(), bytes.size()))
        return failure (std::string ("could not write ") + argv[3]);

    return 0;
}
