// Writes the factory presets into Brindle.lv2 at build time, from the preset files and the label
// table: a Turtle file for each preset, holding its state as the binding stores it, and the
// bundle's manifest.ttl, the plug-in's entries followed by one entry for each preset.
//
//   Lv2PresetTurtle PLUGIN_URI PLUGIN_MANIFEST BUNDLE_FOLDER (NAME LABEL PRESET_XML)...

#include "state/Base64StateText.h"
#include "state/SafeXmlParser.h"
#include "state/StateBlob.h"
#include "state/StateFormat.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <optional>

namespace
{
    struct Preset
    {
        juce::String name, label;
        juce::File file;
    };

    juce::String quoted (const juce::String& text)
    {
        juce::String result ("\"");

        for (const auto c : text)
        {
            if (c == '"' || c == '\\')
                result << '\\' << juce::String::charToString (c);
            else if (c < 0x20)
                result << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
            else
                result << juce::String::charToString (c);
        }

        return result + "\"";
    }

    // Derived from the plug-in's URI and the preset's file name, so a host's reference to a factory
    // preset stays valid from release to release.
    juce::String presetUri (const juce::String& pluginUri, const Preset& preset)
    {
        return pluginUri + "/presets#" + preset.name;
    }

    /** The preset's Turtle, or nothing if its file is not a readable state. */
    std::optional<juce::String> presetTurtle (const juce::String& pluginUri, const Preset& preset)
    {
        const auto root = SafeXmlParser::parseFile (preset.file, StateFormat::maxDocumentSize);

        if (root == nullptr)
            return {};

        juce::MemoryBlock blob;
        StateBlob::write (*root, blob);

        // A plain literal, which lilv hands to the state interface as an atom:String, the one
        // type the binding reads and writes.
        return juce::String ("@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n")
               + "<" + presetUri (pluginUri, preset) + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + pluginUri
               + "> ;\n\trdfs:label " + quoted (preset.label) + " ;\n\tstate:state [\n\t\t<" + pluginUri
               + ":StateString> " + quoted (Base64StateText::encode (blob)) + "\n\t] .\n";
    }

    juce::String manifestEntry (const juce::String& pluginUri, const Preset& preset)
    {
        return "\n<" + presetUri (pluginUri, preset) + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + pluginUri
               + "> ;\n\trdfs:seeAlso <" + preset.name + ".ttl> .\n";
    }

    bool write (const juce::File& file, const juce::String& text)
    {
        if (file.replaceWithText (text, false, false, "\n"))
            return true;

        std::cerr << "Lv2PresetTurtle: cannot write " << file.getFullPathName() << "\n";
        return false;
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc < 7 || (argc - 4) % 3 != 0)
    {
        std::cerr
            << "usage: Lv2PresetTurtle PLUGIN_URI PLUGIN_MANIFEST BUNDLE_FOLDER (NAME LABEL PRESET_XML)...\n";
        return 2;
    }

    const juce::String pluginUri (argv[1]);
    const juce::File pluginManifest{ juce::String (argv[2]) };
    const juce::File bundle{ juce::String (argv[3]) };
    auto manifest = pluginManifest.loadFileAsString();

    if (manifest.isEmpty())
    {
        std::cerr << "Lv2PresetTurtle: cannot read " << argv[2] << "\n";
        return 1;
    }

    for (int i = 4; i < argc; i += 3)
    {
        const Preset preset{ argv[i],
                             juce::String::fromUTF8 (argv[i + 1]),
                             juce::File (juce::String (argv[i + 2])) };
        const auto turtle = presetTurtle (pluginUri, preset);

        if (!turtle)
        {
            std::cerr << "Lv2PresetTurtle: " << argv[i + 2] << " is not a readable state\n";
            return 1;
        }

        if (!write (bundle.getChildFile (preset.name + ".ttl"), *turtle))
            return 1;

        manifest << manifestEntry (pluginUri, preset);
    }

    return write (bundle.getChildFile ("manifest.ttl"), manifest) ? 0 : 1;
}
