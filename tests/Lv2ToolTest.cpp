/*
 * Examines the LV2 bundle as other programs see it, through the command-line tools lv2ls, lv2info
 * and lv2_validate and through direct lilv queries. The tool tests run a child process and search
 * its text, so they depend on the exact layout of that output. The lilv tests load a world of
 * their own, either in valueAt for a single value or in LoadedPlugin for the features and ports.
 * Nodes that lilv hands over must be freed before their world, while the plug-in and its ports
 * belong to the world.
 */
#include "core/BrindleIdentity.h"
#include "tests/ChildRun.h"
#include "tests/Lv2Bundle.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <lilv/lilv.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>

namespace
{
    const juce::String pluginUri = BrindleIdentity::lv2Uri;

    ChildRun run (const juce::StringArray& arguments) { return ChildRun::of (arguments, true, 60000); }

    class Lv2Tools : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { Lv2Bundle::putOnLv2Path(); }
    };

    TEST_F (Lv2Tools, LsListsThePluginOnce)
    {
        const auto result = run ({ "lv2ls" });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto lines = juce::StringArray::fromLines (result.output);
        // Whole lines are compared, so a longer URI that begins with this one isn't counted. A
        // count of 2 would mean the plug-in is listed twice.
        EXPECT_EQ (std::count (lines.begin(), lines.end(), pluginUri), 1) << result.output;
    }

    struct PortCounts
    {
        int audioInputs = 0;
        int audioOutputs = 0;
    };

    /** Counts the audio ports among lv2info's port sections, each starting "Port N:". */
    PortCounts countAudioPorts (const juce::StringArray& lines)
    {
        // The three flags collect what is known of the port being read. A port is counted when its
        // section ends, since the lines that name its classes come one by one and in no order that
        // matters.
        PortCounts counts;
        bool audio = false;
        bool input = false;
        bool output = false;

        const auto finishPort = [&]
        {
            counts.audioInputs += audio && input ? 1 : 0;
            counts.audioOutputs += audio && output ? 1 : 0;
            audio = input = output = false;
        };

        for (const auto& line : lines)
        {
            const auto text = line.trim();

            // A new heading ends the section before it. At the first heading no port has been
            // read, so the flags are normally clear and nothing is added.
            if (text.startsWith ("Port ") && text.endsWith (":"))
                finishPort();

            // The end of the line is enough, whatever comes before the class's URI. Each flag
            // stays set until finishPort clears it, so the later lines of a section can't undo it.
            audio = audio || text.endsWith ("lv2core#AudioPort");
            input = input || text.endsWith ("lv2core#InputPort");
            output = output || text.endsWith ("lv2core#OutputPort");
        }

        // No heading follows the last port, so it is counted here. Without this call, two inputs
        // followed by two outputs would come out as two and one.
        finishPort();
        return counts;
    }

    TEST_F (Lv2Tools, InfoShowsTheMakerWithoutAnEmailTwoAudioInputsTwoAudioOutputsAndTheUi)
    {
        const auto result = run ({ "lv2info", pluginUri });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto lines = juce::StringArray::fromLines (result.output);

        // These are whole lines with their tabs and padding, so a change in the width of lv2info's
        // columns fails here too.
        EXPECT_TRUE (lines.contains ("\tName:              " + juce::String (BrindleIdentity::name)));
        EXPECT_TRUE (lines.contains ("\tAuthor:            " + juce::String (BrindleIdentity::vendor)));
        EXPECT_TRUE (lines.contains ("\tAuthor Homepage:   " + juce::String (BrindleIdentity::webAddress)));
        EXPECT_TRUE (lines.contains ("\tClass:             Mixer Plugin"));
        EXPECT_FALSE (result.output.contains ("Author Email")) << result.output;

        const auto ports = countAudioPorts (lines);
        EXPECT_EQ (ports.audioInputs, 2);
        EXPECT_EQ (ports.audioOutputs, 2);

        const auto uis = lines.indexOf ("\tUIs:");
        ASSERT_GE (uis, 0) << result.output;
        // The line after the heading is the first UI's URI and the next one its class. JUCE gives
        // an empty string for an index past the end, so output that stops early fails the check
        // instead of reading outside the array.
        EXPECT_TRUE (lines[uis + 1].trim().startsWith (pluginUri)) << lines[uis + 1];
        EXPECT_EQ (lines[uis + 2].trim(), "Class:  http://lv2plug.in/ns/extensions/ui#X11UI");
    }

    /** What an LV2 host reads through lilv from the plug-in's Turtle at the end of a path of
        properties, each step taking the first value; empty where the path ends early. */
    juce::String valueAt (std::initializer_list<const char*> propertyUris)
    {
        auto* const world = lilv_world_new();
        lilv_world_load_all (world);
        auto* value = lilv_new_uri (world, pluginUri.toRawUTF8());
        // Loading the world reads the bundles' manifests; this call adds the files the manifest
        // refers to for the plug-in, where its other properties are.
        lilv_world_load_resource (world, value);

        for (const auto* const propertyUri : propertyUris)
        {
            auto* const property = lilv_new_uri (world, propertyUri);
            // The next node is looked up before the current one is freed, as it is the subject of
            // the query. Once a step finds nothing, value stays null and the remaining steps just
            // free their property; lilv_node_free accepts null.
            auto* const next = value != nullptr ? lilv_world_get (world, value, property, nullptr) : nullptr;
            lilv_node_free (property);
            lilv_node_free (value);
            value = next;
        }

        // The text is copied into the string before the node that owns it is freed.
        const juce::String text = value != nullptr ? lilv_node_as_string (value) : "";
        lilv_node_free (value);
        lilv_world_free (world);
        return text;
    }

    TEST_F (Lv2Tools, TurtleGivesTheOneVersion)
    {
        const juce::String version = BrindleIdentity::versionString;
        const auto parts = juce::StringArray::fromTokens (version, ".", "");
        // A version of 1.2.3 would have to appear as minor version 2, micro version 3 and revision
        // 1.2.3.
        ASSERT_EQ (parts.size(), 3) << version;

        // LV2 keeps the major number in the URI; hosts compare the other two.
        EXPECT_EQ (valueAt ({ LILV_NS_LV2 "minorVersion" }), parts[1]);
        EXPECT_EQ (valueAt ({ LILV_NS_LV2 "microVersion" }), parts[2]);
        // Two steps: the release is a node of its own, and the revision is a property of that
        // node.
        EXPECT_EQ (valueAt ({ LILV_NS_DOAP "release", LILV_NS_DOAP "revision" }), version);
    }

    TEST_F (Lv2Tools, ValidatorFindsNothingInTheTurtle)
    {
        juce::StringArray arguments ("lv2_validate");

        for (const auto& file : Lv2Bundle::folder.findChildFiles (juce::File::findFiles, false, "*.ttl"))
            arguments.add (file.getFullPathName());

        // The count includes the name of the tool: 1 + 3 + 10 = 14. It stops the test if files are
        // missing, since the validator can't complain about a file it isn't given.
        ASSERT_EQ (arguments.size(), 14) << "manifest.ttl, dsp.ttl, ui.ttl and the ten presets";
        const auto result = run (arguments);

        EXPECT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.contains ("Found 0 errors")) << result.output;
        EXPECT_FALSE (result.output.contains ("error:")) << result.output;
        EXPECT_FALSE (result.output.contains ("warning:")) << result.output;
    }

    /** A world with the bundle loaded, and the plug-in in it, freed together. */
    struct LoadedPlugin
    {
        LoadedPlugin()
        {
            lilv_world_load_all (world);
            auto* const uri = lilv_new_uri (world, pluginUri.toRawUTF8());
            // The URI is just the key for the lookup and is freed at once. The plug-in found
            // belongs to the world, so it isn't freed here and must not be used after the world is
            // gone; it is null if no plug-in has this URI.
            plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
            lilv_node_free (uri);
        }

        ~LoadedPlugin() { lilv_world_free (world); }

        /** The URIs of the plug-in's features of one kind, sorted. */
        std::set<juce::String> features (LilvNodes* nodes) const
        {
            std::set<juce::String> uris;

            // The macro is the head of a for loop, and the insert below is its body. Its first
            // argument picks lilv's function names for this kind of collection, and the last is
            // the parameter that happens to have the same name.
            LILV_FOREACH (nodes, i, nodes)
            uris.insert (lilv_node_as_uri (lilv_nodes_get (nodes, i)));

            // This method takes over the collection it is given, so a caller can pass the result
            // of a lilv getter directly but must not use or free it afterwards.
            lilv_nodes_free (nodes);
            return uris;
        }

        // Set by its initialiser, so the world exists before the constructor's body loads the
        // bundles into it.
        LilvWorld* const world = lilv_world_new();
        const LilvPlugin* plugin = nullptr;

        JUCE_DECLARE_NON_COPYABLE (LoadedPlugin)
    };

    TEST_F (Lv2Tools, HostsNeedNoFeatureOfTheirsAndTheStateMayUseTheUridMap)
    {
        const LoadedPlugin loaded;
        ASSERT_NE (loaded.plugin, nullptr);

        EXPECT_TRUE (loaded.features (lilv_plugin_get_required_features (loaded.plugin)).empty());
        // The whole sets are compared, so a feature added to the Turtle fails here just as a
        // missing one does.
        EXPECT_EQ (
            loaded.features (lilv_plugin_get_optional_features (loaded.plugin)),
            (std::set<juce::String>{ LILV_NS_LV2 "hardRTCapable", "http://lv2plug.in/ns/ext/urid#map" }));
        EXPECT_EQ (loaded.features (lilv_plugin_get_extension_data (loaded.plugin)),
                   (std::set<juce::String>{ "http://lv2plug.in/ns/ext/state#interface" }));
    }

    // What one port must declare; its index is the row's place in the table below. The designation
    // is the URI of the side the port carries.
    struct PortRow
    {
        const char* symbol;
        const char* name;
        bool input;
        const char* designation;
    };

    // Hosts' projects name the ports by these indices and symbols.
    const PortRow ports[] = {
        { "audio_in_1", "Audio In 1", true, "http://lv2plug.in/ns/ext/port-groups#left" },
        { "audio_in_2", "Audio In 2", true, "http://lv2plug.in/ns/ext/port-groups#right" },
        { "audio_out_1", "Audio Out 1", false, "http://lv2plug.in/ns/ext/port-groups#left" },
        { "audio_out_2", "Audio Out 2", false, "http://lv2plug.in/ns/ext/port-groups#right" },
    };

    TEST_F (Lv2Tools, TheFourAudioPortsKeepTheirIndicesSymbolsNamesAndSides)
    {
        const LoadedPlugin loaded;
        ASSERT_NE (loaded.plugin, nullptr);
        // Checked before the loop, which would not notice a fifth port.
        ASSERT_EQ (lilv_plugin_get_num_ports (loaded.plugin), std::size (ports));

        auto* const audio = lilv_new_uri (loaded.world, LILV_URI_AUDIO_PORT);
        auto* const input = lilv_new_uri (loaded.world, LILV_URI_INPUT_PORT);
        auto* const output = lilv_new_uri (loaded.world, LILV_URI_OUTPUT_PORT);
        auto* const designation = lilv_new_uri (loaded.world, LILV_NS_LV2 "designation");

        for (uint32_t index = 0; index < std::size (ports); ++index)
        {
            const auto& row = ports[index];
            SCOPED_TRACE (row.symbol);
            const auto* const port = lilv_plugin_get_port_by_index (loaded.plugin, index);
            ASSERT_NE (port, nullptr);

            // The symbol belongs to the plug-in and must not be freed, while the name is a new
            // node that the caller has to free.
            EXPECT_STREQ (lilv_node_as_string (lilv_port_get_symbol (loaded.plugin, port)), row.symbol);
            auto* const name = lilv_port_get_name (loaded.plugin, port);
            EXPECT_STREQ (lilv_node_as_string (name), row.name);
            lilv_node_free (name);
            EXPECT_TRUE (lilv_port_is_a (loaded.plugin, port, audio));
            EXPECT_TRUE (lilv_port_is_a (loaded.plugin, port, row.input ? input : output));
            auto* const side = lilv_port_get (loaded.plugin, port, designation);
            // A port without a designation gives null; the empty string then stands in for it, so
            // the comparison fails with a readable message.
            EXPECT_STREQ (side != nullptr ? lilv_node_as_uri (side) : "", row.designation);
            lilv_node_free (side);
        }

        for (auto* node : { audio, input, output, designation })
            lilv_node_free (node);
    }
} // namespace
