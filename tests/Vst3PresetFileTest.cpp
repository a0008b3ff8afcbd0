/*
 * The table compiled into the test gives each preset a name and a label: the name leads to its XML
 * file, the label to its .vstpreset file. readPreset takes a preset file apart into class ID and
 * component state, and coefficientsOfXml gives the values to expect. The tests compare the
 * folder's listing with the table, then the stored bytes with what a loaded bundle returns, and
 * last the coefficients the bundle holds after loading those bytes.
 */
#include "hosts/Vst3MemoryStream.h"
#include "hosts/Vst3TestHost.h"
#include "tests/Vst3Bundle.h"

#include <gtest/gtest.h>
#include <public.sdk/source/vst/vstpresetfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

/* The factory presets' .vstpreset files, read back with the VST3 SDK's own reader: each names the
   built bundle's component class and holds the state the bundle itself writes for its XML file,
   which hosts hand back to the component when the preset is loaded. */
namespace
{
    using Vst3Bundle::Bytes;
    using Vst3Bundle::Coefficients;

    struct FactoryPreset
    {
        std::string name, label;
    };

    // cmake/FactoryPresets.cmake's table, as "name=label|name=label...".
    std::vector<FactoryPreset> factoryPresets()
    {
        std::vector<FactoryPreset> presets;
        std::istringstream table (BRINDLE_FACTORY_PRESET_TABLE);

        // Each row is split at its first '=', so "a=B=c" gives the name "a" and the label "B=c". A
        // row without '=' becomes both name and label, because npos + 1 wraps to 0.
        for (std::string row; std::getline (table, row, '|');)
            presets.push_back ({ row.substr (0, row.find ('=')), row.substr (row.find ('=') + 1) });

        return presets;
    }

    const std::filesystem::path presetFolder (BRINDLE_VST3_PRESETS);

    Bytes contentOf (const std::filesystem::path& path)
    {
        // Binary mode keeps Windows from translating line ends inside the chunks. A file that
        // cannot be opened gives empty bytes, not an error.
        std::ifstream file (path, std::ios::binary);
        return Bytes (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());
    }

    /** The coefficients as the preset's XML file writes them. */
    Coefficients coefficientsOfXml (const std::string& name)
    {
        const auto text = contentOf (std::filesystem::path (BRINDLE_FACTORY_PRESETS) / (name + ".xml"));
        return Vst3Bundle::coefficientsOf (StateBlobBytes::of (std::string (text.begin(), text.end())));
    }

    std::string textOf (const Steinberg::FUID& id)
    {
        // An ID of 16 bytes prints as 32 hexadecimal digits; the last char is for the terminating
        // zero.
        Steinberg::char8 text[33]{};
        id.toString (text);
        return text;
    }

    // The other fields count only when read is true; a failure can leave them empty or partly
    // filled.
    struct PresetContent
    {
        bool read = false;
        std::string classId;
        Bytes componentState;
    };

    /** What the SDK's PresetFile reads from the file: its class ID and its "Comp" chunk. */
    PresetContent readPreset (const std::filesystem::path& path)
    {
        // The reader works on this stream through a pointer, so the stream is declared first and
        // destroyed last.
        Vst3MemoryStream stream (contentOf (path));
        Steinberg::Vst::PresetFile file (&stream);
        PresetContent content;

        // The chunk list has to be read before the seek can find its entry. The seek leaves the
        // stream at the first byte of the component state, where the read below starts.
        if (!file.readChunkList() || !file.seekToComponentState())
            return content;

        const auto* const entry = file.getEntry (Steinberg::Vst::kComponentState);
        content.componentState.resize ((size_t) entry->size);
        Steinberg::int32 got = 0;
        // A file cut short fails here: an entry of 100 bytes with only 60 left gives got == 60.
        content.read = stream.read (content.componentState.data(), (Steinberg::int32) entry->size, &got)
                           == Steinberg::kResultOk
                       && got == entry->size;
        content.classId = textOf (file.getClassID());
        return content;
    }

    std::filesystem::path presetFile (const FactoryPreset& preset)
    {
        return presetFolder / (preset.label + ".vstpreset");
    }

    // Comparing whole sets catches a missing file as well as a leftover one that no label names.
    TEST (Vst3PresetFiles, AreOneFileForEachLabelOfTheTable)
    {
        std::set<std::string> expected, found;

        for (const auto& preset : factoryPresets())
            expected.insert (preset.label + ".vstpreset");

        for (const auto& entry : std::filesystem::directory_iterator (presetFolder))
            found.insert (entry.path().filename().string());

        // Without this, an empty table and an empty folder would pass as equal.
        EXPECT_FALSE (expected.empty());
        EXPECT_EQ (found, expected);
    }

    TEST (Vst3PresetFiles, NameTheBundlesClassAndHoldWhatGetStateWritesForTheirXml)
    {
        Vst3TestHost host (Vst3Bundle::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto bundleClass = textOf (Steinberg::FUID::fromTUID (host.getClassId().data()));

        for (const auto& preset : factoryPresets())
        {
            SCOPED_TRACE (presetFile (preset).string());
            const auto content = readPreset (presetFile (preset));
            ASSERT_TRUE (content.read);
            EXPECT_EQ (content.classId, bundleClass);

            // The bundle gets the XML's coefficients and writes its own state from them, so the
            // comparison below covers every byte, with whatever the wrapper adds behind the blob.
            ASSERT_TRUE (host.setState (Vst3Bundle::blobOf (coefficientsOfXml (preset.name))))
                << host.getError();
            EXPECT_EQ (content.componentState, host.getState());
        }
    }

    TEST (Vst3PresetFiles, SetTheCoefficientsOfTheirXmlWhenAHostLoadsThem)
    {
        const Coefficients other{ "0.25", "0.75", "-3", "4" };
        Vst3TestHost host (Vst3Bundle::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();

        for (const auto& preset : factoryPresets())
        {
            SCOPED_TRACE (presetFile (preset).string());
            const auto content = readPreset (presetFile (preset));
            ASSERT_TRUE (content.read);
            // The bundle first gets other values, so a preset load that changes nothing cannot
            // pass on what the previous preset left.
            ASSERT_TRUE (host.setState (Vst3Bundle::blobOf (other))) << host.getError();

            ASSERT_TRUE (host.setState (content.componentState)) << host.getError();
            EXPECT_EQ (Vst3Bundle::coefficientsOf (host.getState()), coefficientsOfXml (preset.name));
        }
    }
} // namespace
