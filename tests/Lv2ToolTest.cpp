#include "plugin/BrindleIdentity.h"
#include "tests/ChildRun.h"
#include "tests/Lv2Bundle.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <lilv/lilv.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <tuple>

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

            if (text.startsWith ("Port ") && text.endsWith (":"))
                finishPort();

            audio = audio || text.endsWith ("lv2core#AudioPort");
            input = input || text.endsWith ("lv2core#InputPort");
            output = output || text.endsWith ("lv2core#OutputPort");
        }

        finishPort();
        return counts;
    }

    TEST_F (Lv2Tools, InfoShowsTwoAudioInputsTwoAudioOutputsAndTheUi)
    {
        const auto result = run ({ "lv2info", pluginUri });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        const auto lines = juce::StringArray::fromLines (result.output);

        EXPECT_TRUE (lines.contains ("\tName:              " + juce::String (BrindleIdentity::name)));
        EXPECT_TRUE (lines.contains ("\tAuthor:            " + juce::String (BrindleIdentity::vendor)));

        const auto ports = countAudioPorts (lines);
        EXPECT_EQ (ports.audioInputs, 2);
        EXPECT_EQ (ports.audioOutputs, 2);

        const auto uis = lines.indexOf ("\tUIs:");
        ASSERT_GE (uis, 0) << result.output;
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
        lilv_world_load_resource (world, value);

        for (const auto* const propertyUri : propertyUris)
        {
            auto* const property = lilv_new_uri (world, propertyUri);
            auto* const next = value != nullptr ? lilv_world_get (world, value, property, nullptr) : nullptr;
            lilv_node_free (property);
            lilv_node_free (value);
            value = next;
        }

        const juce::String text = value != nullptr ? lilv_node_as_string (value) : "";
        lilv_node_free (value);
        lilv_world_free (world);
        return text;
    }

    TEST_F (Lv2Tools, TurtleGivesTheOneVersion)
    {
        const juce::String version = BrindleIdentity::versionString;
        const auto parts = juce::StringArray::fromTokens (version, ".", "");
        ASSERT_EQ (parts.size(), 3) << version;

        // LV2 keeps the major number in the URI; hosts compare the other two.
        EXPECT_EQ (valueAt ({ LILV_NS_LV2 "minorVersion" }), parts[1]);
        EXPECT_EQ (valueAt ({ LILV_NS_LV2 "microVersion" }), parts[2]);
        EXPECT_EQ (valueAt ({ LILV_NS_DOAP "release", LILV_NS_DOAP "revision" }), version);
    }

    using Finding = std::tuple<juce::String, juce::String, juce::String>;

    /** lv2_validate's findings: the error line, the predicate and the object of each. */
    std::set<Finding> validatorErrors (const juce::String& output)
    {
        std::set<Finding> errors;
        auto lines = juce::StringArray::fromLines (output);
        lines.removeEmptyStrings();

        for (int i = 0; i + 3 < lines.size(); ++i)
            if (lines[i].startsWith ("error:"))
                errors.insert ({ lines[i].trim(), lines[i + 2].trim(), lines[i + 3].trim() });

        return errors;
    }

    TEST_F (Lv2Tools, TurtleHasOnlyTheFindingsOfJucesOwnGenerator)
    {
        juce::StringArray arguments ("lv2_validate");

        for (const auto& file : Lv2Bundle::folder.findChildFiles (juce::File::findFiles, false, "*.ttl"))
            arguments.add (file.getFullPathName());

        ASSERT_EQ (arguments.size(), 4) << "manifest.ttl, dsp.ttl and ui.ttl";
        const auto result = run (arguments);

        // JUCE 7.0.5 writes these for every plug-in: it gives the plug-in doap properties without
        // typing it a doap:Project, and lists two UI features in the wrong properties. Hosts read
        // them all; anything beyond them is ours.
        const std::set<Finding> jucesFindings{
            { "error: Subject not in domain <http://usefulinc.com/ns/doap#Project>",
              "http://usefulinc.com/ns/doap#maintainer",
              "" },
            { "error: Subject not in domain <http://usefulinc.com/ns/doap#Project>",
              "http://usefulinc.com/ns/doap#release",
              "" },
            { "error: Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>",
              "http://lv2plug.in/ns/lv2core#extensionData",
              "http://lv2plug.in/ns/extensions/ui#noUserResize" },
            { "error: Object not in range <http://lv2plug.in/ns/lv2core#Feature>",
              "http://lv2plug.in/ns/lv2core#optionalFeature",
              "http://lv2plug.in/ns/ext/options#interface" },
        };

        std::set<Finding> named;

        // The doap objects are blank nodes, whose labels change from run to run.
        for (const auto& [error, predicate, object] : validatorErrors (result.output))
            named.insert ({ error, predicate, object.startsWith ("b") ? juce::String() : object });

        EXPECT_EQ (named, jucesFindings) << result.output;
    }
} // namespace
