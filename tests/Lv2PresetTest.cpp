/*
 * Checks the factory presets in the LV2 bundle against the build's preset table and the preset
 * files. The table gives names and labels: a name leads to the preset's URI and to its XML file,
 * and a label is what hosts show. One test compares the list a host sees, one restores each preset
 * and checks both the saved coefficients and the audio, and one reads the labels from the output
 * of lv2info.
 */
#include "core/BrindleIdentity.h"
#include "hosts/Lv2TestHost.h"
#include "state/StateBlob.h"
#include "tests/ChildRun.h"
#include "tests/Lv2Audio.h"
#include "tests/Lv2Bundle.h"
#include "tests/StereoWav.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
    const std::string pluginUri = BrindleIdentity::lv2Uri;
    const juce::File factoryPresets (BRINDLE_FACTORY_PRESETS);
    constexpr uint32_t blockSize = 256;
    constexpr double sampleRate = 48000.0;

    struct TableRow
    {
        juce::String name, label;
    };

    /** cmake/FactoryPresets.cmake's table as the build passes it: NAME=LABEL, joined by '|'. */
    std::vector<TableRow> labelTable()
    {
        std::vector<TableRow> rows;

        // The split is at the first equals sign, so a label may hold further ones: a=b=c gives the
        // name a and the label b=c. A vertical bar can't be part of either.
        for (const auto& entry : juce::StringArray::fromTokens (BRINDLE_FACTORY_PRESET_TABLE, "|", ""))
            rows.push_back ({ entry.upToFirstOccurrenceOf ("=", false, false),
                              entry.fromFirstOccurrenceOf ("=", false, false) });

        return rows;
    }

    std::string presetUri (const juce::String& name) { return pluginUri + "/presets#" + name.toStdString(); }

    using Matrix = std::array<double, 4>;
    // The order fixes the meaning of a Matrix: indices 0 and 1 make the left output, 2 and 3 the
    // right one.
    const char* const coefficientNames[] = { "M11", "M12", "M21", "M22" };

    Matrix coefficientsOf (const juce::XmlElement& state)
    {
        Matrix m{};

        for (size_t i = 0; i < m.size(); ++i)
        {
            // A missing attribute is reported here, and the read below then gives 0, so the caller
            // still gets a full matrix.
            EXPECT_TRUE (state.hasAttribute (coefficientNames[i])) << state.toString();
            m[i] = state.getDoubleAttribute (coefficientNames[i]);
        }

        return m;
    }

    /** The coefficients in the processor's state as the plug-in saves it; none without one. */
    std::optional<Matrix> savedCoefficients (Lv2TestHost& host)
    {
        // The first property with the right key and type decides. Text that isn't base64 and a
        // blob that can't be read both give an empty optional, which compares unequal to any
        // matrix.
        for (const auto& property : host.saveState())
            if (property.key == BrindleIdentity::lv2StateKey && property.type == LV2_ATOM__String)
            {
                juce::MemoryBlock blob;

                if (!blob.fromBase64Encoding (property.value.c_str()))
                    return {};

                const auto state = StateBlob::read (blob.getData(), (int) blob.getSize());
                return state != nullptr ? std::optional (coefficientsOf (*state)) : std::nullopt;
            }

        return {};
    }

    class Lv2Presets : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { Lv2Bundle::putOnLv2Path(); }
    };

    TEST_F (Lv2Presets, TheBundleListsTheTablesPresetsWithTheirLabels)
    {
        const auto table = labelTable();
        // The fixed size also guards the other tests, whose loops over an empty table would pass
        // without checking a preset.
        ASSERT_EQ (table.size(), 10u) << BRINDLE_FACTORY_PRESET_TABLE;

        std::vector<Lv2TestHost::Preset> expected;

        for (const auto& row : table)
            expected.push_back ({ presetUri (row.name), row.label.toStdString() });

        // The lists are compared index by index, so the expected one is put in order of URI rather
        // than left in the table's order.
        std::sort (expected.begin(),
                   expected.end(),
                   [] (const auto& a, const auto& b) { return a.uri < b.uri; });

        Lv2TestHost host (pluginUri, sampleRate, blockSize);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto presets = host.getPresets();
        ASSERT_EQ (presets.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (presets[i].uri, expected[i].uri);
            EXPECT_EQ (presets[i].label, expected[i].label) << presets[i].uri;
        }
    }

    TEST_F (Lv2Presets, EachRestoredGivesTheCoefficientsOfItsFile)
    {
        const auto input = StereoWav::signal (2048, sampleRate);

        for (const auto& row : labelTable())
        {
            SCOPED_TRACE (row.name);
            const auto file = juce::parseXML (factoryPresets.getChildFile (row.name + ".xml"));
            ASSERT_NE (file, nullptr);
            const auto m = coefficientsOf (*file);

            // Each preset gets a new host, so coefficients left by the preset before can't hide a
            // restore that did nothing.
            Lv2TestHost host (pluginUri, sampleRate, blockSize);
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            ASSERT_TRUE (host.restorePreset (presetUri (row.name))) << "lilv found no state";
            // The doubles must be equal to the last bit, so the saved text has to keep enough
            // digits to read back as the same numbers.
            EXPECT_EQ (savedCoefficients (host), std::optional (m));

            const auto output = processedBy (host, input, (int) blockSize);

            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto l = (double) input.getSample (0, i);
                const auto r = (double) input.getSample (1, i);
                // The coefficients come from the XML file, not from the plug-in, so this checks
                // the sound against the source of the preset. The 2048 frames are eight full
                // blocks of 256.
                ASSERT_EQ (output.getSample (0, i), (float) (m[0] * l + m[1] * r)) << "frame " << i;
                ASSERT_EQ (output.getSample (1, i), (float) (m[2] * l + m[3] * r)) << "frame " << i;
            }
        }
    }

    // Setting LV2_PATH through env changes it for the child process alone; the path of the test
    // process stays as the suite set it.
    TEST_F (Lv2Presets, LvInfoShowsTheirLabels)
    {
        // The bundle's folder alone: the presets must come from the bundle itself.
        const auto result =
            ChildRun::of ({ "env",
                            "LV2_PATH=" + Lv2Bundle::folder.getParentDirectory().getFullPathName(),
                            "lv2info",
                            pluginUri },
                          true,
                          60000);
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto lines = juce::StringArray::fromLines (result.output);
        // The whole line must match, with the leading tab and the trailing space. The index is -1
        // if lv2info prints no such heading.
        const auto heading = lines.indexOf ("\tPresets: ");
        ASSERT_GE (heading, 0) << result.output;

        juce::StringArray shown, expected;

        // The labels are the lines straight after the heading that begin with a tab and a space.
        // The first line without that indent ends the list, so later sections aren't taken for
        // presets.
        for (int i = heading + 1; i < lines.size() && lines[i].startsWith ("\t "); ++i)
            shown.add (lines[i].trim());

        for (const auto& row : labelTable())
            expected.add (row.label);

        // The order in which lv2info prints the presets doesn't matter here, so both lists are
        // sorted, with case counting. A label that is missing, extra or printed twice still makes
        // them differ.
        shown.sort (false);
        expected.sort (false);
        EXPECT_EQ (shown, expected) << result.output;
    }
} // namespace
