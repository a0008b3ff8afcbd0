/*
 * Checks the plug-in's CLAP interface as a host sees it: the descriptor, the two audio ports, the
 * extensions it answers or refuses, the counted entry, and the arguments the factory turns down.
 * Every test loads the plug-in through ClapTestHost and asserts isLoaded() before it uses the
 * factory, plug-in or entry taken from that host. Most checks compare strings, ids and pointers;
 * no audio is processed. The entry test also calls init and deinit itself, so it has to leave the
 * count as its remaining host expects.
 */
#include "core/BrindleIdentity.h"
#include "hosts/ClapTestHost.h"
#include "tests/ClapPlugin.h"

// Extensions Brindle must not offer.
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/tail.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    // Copies the descriptor's null-terminated array of C strings, so that a test compares the text
    // and its order rather than pointers. A null array gives an empty list, which fails the
    // comparison instead of crashing the test.
    std::vector<std::string> featuresOf (const clap_plugin_descriptor& descriptor)
    {
        std::vector<std::string> features;

        for (auto* feature = descriptor.features; feature != nullptr && *feature != nullptr; ++feature)
            features.emplace_back (*feature);

        return features;
    }

    TEST (ClapDescriptor, IsTheIdentity)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& factory = host.getFactory();

        ASSERT_EQ (factory.get_plugin_count (&factory), 1u);
        // With a count of 1, index 1 is the first one past the end.
        EXPECT_EQ (factory.get_plugin_descriptor (&factory, 1), nullptr);
        const auto* const descriptor = factory.get_plugin_descriptor (&factory, 0);
        ASSERT_NE (descriptor, nullptr);
        EXPECT_EQ (host.getPlugin()->desc, descriptor) << "the instance shows the factory's descriptor";

        EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
        EXPECT_STREQ (descriptor->id, BrindleIdentity::clapId);
        // The check above follows the constant wherever it goes; this literal fails if the
        // constant itself is edited.
        EXPECT_STREQ (descriptor->id, "example.kestrel.brindle") << "hosts keep the id in their projects";
        EXPECT_STREQ (descriptor->name, BrindleIdentity::name);
        EXPECT_STREQ (descriptor->vendor, BrindleIdentity::vendor);
        EXPECT_STREQ (descriptor->url, BrindleIdentity::webAddress);
        EXPECT_STREQ (descriptor->version, BrindleIdentity::versionString);
        EXPECT_EQ (featuresOf (*descriptor),
                   (std::vector<std::string>{ "audio-effect", "stereo", "utility" }));
    }

    TEST (ClapDescriptor, OneMainStereoInputAndOutputThatMayShareBuffers)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto* const ports = host.getExtension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
        ASSERT_NE (ports, nullptr);
        const auto* const plugin = host.getPlugin();
        // Input at 0, output at 1. They outlive the loop because the pairing can be compared only
        // once both are filled.
        clap_audio_port_info info[2]{};

        for (const bool isInput : { true, false })
        {
            SCOPED_TRACE (isInput ? "input" : "output");
            ASSERT_EQ (ports->count (plugin, isInput), 1u);
            ASSERT_TRUE (ports->get (plugin, 0, isInput, &info[isInput ? 0 : 1]));
            const auto& port = info[isInput ? 0 : 1];
            EXPECT_STREQ (port.name, isInput ? "Input" : "Output");
            // Equality rather than a bit test, so any further flag, such as 64-bit support, fails
            // here.
            EXPECT_EQ (port.flags, (uint32_t) CLAP_AUDIO_PORT_IS_MAIN);
            EXPECT_EQ (port.channel_count, 2u);
            EXPECT_STREQ (port.port_type, CLAP_PORT_STEREO);

            // First an index past the single port, then a valid index with nowhere to write: both
            // must return false.
            clap_audio_port_info beyond{};
            EXPECT_FALSE (ports->get (plugin, 1, isInput, &beyond));
            EXPECT_FALSE (ports->get (plugin, 0, isInput, nullptr));
        }

        EXPECT_NE (info[0].id, info[1].id);
        // in_place_pair holds the id of the port in the other direction that may use the same
        // buffers, so each port has to name the other.
        EXPECT_EQ (info[0].in_place_pair, info[1].id);
        EXPECT_EQ (info[1].in_place_pair, info[0].id);
    }

    TEST (ClapDescriptor, ExtensionsAreAudioPortsStateGuiTimersFdsAndALatencyOfZero)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();

        for (const auto* const id : { CLAP_EXT_AUDIO_PORTS,
                                      CLAP_EXT_STATE,
                                      CLAP_EXT_LATENCY,
                                      CLAP_EXT_GUI,
                                      CLAP_EXT_TIMER_SUPPORT,
                                      CLAP_EXT_POSIX_FD_SUPPORT })
            EXPECT_NE (host.getExtension<void> (id), nullptr) << id;

        // The last three are near misses: "clap.audio-ports." is a real id plus a dot and "clap"
        // is only its beginning, so a lookup by prefix would fail here.
        for (const auto* const id :
             { CLAP_EXT_PARAMS, CLAP_EXT_NOTE_PORTS, CLAP_EXT_TAIL, "clap.audio-ports.", "", "clap" })
            EXPECT_EQ (host.getExtension<void> (id), nullptr) << id;

        EXPECT_EQ (host.getExtension<void> (nullptr), nullptr);

        const auto* const latency = host.getExtension<clap_plugin_latency> (CLAP_EXT_LATENCY);
        ASSERT_NE (latency, nullptr);
        EXPECT_EQ (latency->get (host.getPlugin()), 0u);
    }

    // A host and a wrapper in one process each init the entry; the factory stays until the last deinit.
    TEST (ClapEntry, InitsAreCountedAndTheFactoryNeedsOne)
    {
        // On the heap, so that it can be destroyed halfway through while the second host still
        // holds its own init.
        auto first = std::make_unique<ClapTestHost> (ClapPlugin::path());
        ClapTestHost second (ClapPlugin::path());
        ASSERT_TRUE (first->isLoaded()) << first->getError();
        ASSERT_TRUE (second.isLoaded()) << second.getError();
        const auto& entry = second.getEntry();

        EXPECT_EQ (entry.get_factory ("clap.plugin-factory.draft"), nullptr);
        EXPECT_EQ (entry.get_factory ("clap.preset-discovery-factory/draft-1"), nullptr);
        EXPECT_EQ (entry.get_factory (nullptr), nullptr);
        // A failed init must not count. Two hosts make 2, the reset below leaves 1 and the deinit
        // further down 0; had this call counted, 1 would remain and the factory would still be
        // returned there.
        EXPECT_FALSE (entry.init (nullptr));

        first.reset();
        const auto* const factory =
            static_cast<const clap_plugin_factory*> (entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
        ASSERT_EQ (factory, &second.getFactory()) << "one deinit of two inits leaves the factory";

        const auto* const plugin =
            factory->create_plugin (factory, &second.getHost(), BrindleIdentity::clapId);
        ASSERT_NE (plugin, nullptr);
        // Not an ASSERT, so the instance is destroyed even if its init fails.
        EXPECT_TRUE (plugin->init (plugin));
        plugin->destroy (plugin);

        // Borrowed from the second host's count, then given back.
        entry.deinit();
        // These two do not end the test on failure, so the init below still restores the count
        // before the second host is destroyed.
        EXPECT_EQ (entry.get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr) << "every init is matched";
        EXPECT_EQ (entry.get_factory (CLAP_PRESET_DISCOVERY_FACTORY_ID), nullptr) << "every init is matched";
        ASSERT_TRUE (entry.init (ClapPlugin::path().c_str()));
        EXPECT_NE (entry.get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);
    }

    TEST (ClapEntry, TheFactoryCreatesOnlyBrindleForACompatibleHost)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& factory = host.getFactory();
        // A copy, so only the version differs from the host that is accepted; CLAP treats versions
        // below 1.0 as incompatible.
        auto oldHost = host.getHost();
        oldHost.clap_version = { 0, 9, 0 };

        // Each row has one wrong argument and otherwise valid ones, so a refusal can only be due
        // to that argument.
        const struct
        {
            const char* what;
            const clap_plugin_factory* factory;
            const clap_host* host;
            const char* id;
        } refused[] = {
            { "no factory", nullptr, &host.getHost(), BrindleIdentity::clapId },
            { "no host", &factory, nullptr, BrindleIdentity::clapId },
            { "a host of CLAP 0.9", &factory, &oldHost, BrindleIdentity::clapId },
            { "no id", &factory, &host.getHost(), nullptr },
            { "another id", &factory, &host.getHost(), "example.kestrel.brindle2" },
            { "the LV2 URI", &factory, &host.getHost(), BrindleIdentity::lv2Uri },
        };

        // The function pointer always comes from the valid factory; row.factory is only the
        // argument, which is null in the first row.
        for (const auto& row : refused)
            EXPECT_EQ (factory.create_plugin (row.factory, row.host, row.id), nullptr) << row.what;

        EXPECT_EQ (factory.get_plugin_count (nullptr), 0u);
        EXPECT_EQ (factory.get_plugin_descriptor (nullptr, 0), nullptr);
    }
} // namespace
