/*
 * Runs the built plug-in through test hosts and checks two routes to its factory presets.
 * Discovery goes from the module entry to a factory, then a provider, then the presets it lists;
 * loading goes from a plug-in instance to clap.preset-load. The table of keys and labels ties the
 * two together: the listing must match it in order, and its keys are then fed to the loader. Tests
 * build their own hosts, so no plug-in state carries over between them. The refusal tests also
 * check that a rejected request leaves nothing listed or loaded.
 */
#include "BufferLayouts.h"
#include "hosts/ClapPresetIndexer.h"
#include "hosts/ClapTestHost.h"
#include "tests/ClapPlugin.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

/* Brindle.clap's factory presets as a host finds them through preset discovery and loads them
   through clap.preset-load: the ten of cmake/FactoryPresets.cmake, inside the plug-in. */
namespace
{
    using Bytes = ClapTestHost::Bytes;

    // cmake/FactoryPresets.cmake's table: load key (the file's name) and label.
    const std::vector<std::pair<std::string, std::string>> table = {
        { "identity", "Identity" },
        { "swap", "Swap" },
        { "mono", "Mono" },
        { "left-only", "Left Only" },
        { "right-only", "Right Only" },
        { "mid-side-encode", "Mid-Side Encode" },
        { "mid-side-decode", "Mid-Side Decode" },
        { "polarity-left", "Polarity Left" },
        { "polarity-right", "Polarity Right" },
        { "polarity-both", "Polarity Both" },
    };

    TEST (ClapPresets, TheProviderDeclaresThePluginLocationAsFactoryContent)
    {
        // Both the current and the compat factory id must lead to the same provider, so the whole
        // check runs once for each.
        for (const auto* const id :
             { CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT })
        {
            SCOPED_TRACE (id);
            ClapTestHost host (ClapPlugin::path());
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            // The indexer works on the host's module entry, so it is declared after the host and
            // destroyed before it.
            ClapPresetIndexer indexer (host.getEntry(), id);
            ASSERT_NE (indexer.getFactory(), nullptr) << "no preset-discovery factory";
            // The checks that guard a later dereference or index are ASSERTs: going on after a
            // null factory or provider would crash the test program instead of failing one test.
            ASSERT_EQ (indexer.getFactory()->count (indexer.getFactory()), 1u);
            ASSERT_NE (indexer.getProvider(), nullptr) << "the factory created no provider";

            // The descriptor is read before init, since it belongs to the provider itself;
            // locations are declared during init and are read after it.
            const auto& descriptor = *indexer.getProvider()->desc;
            EXPECT_STREQ (descriptor.id, "example.kestrel.brindle.factory-presets");
            EXPECT_STREQ (descriptor.name, "Brindle factory presets");
            EXPECT_STREQ (descriptor.vendor, "Kestrel");

            ASSERT_TRUE (indexer.init());
            ASSERT_EQ (indexer.getLocations().size(), 1u);
            const auto& location = indexer.getLocations()[0];
            EXPECT_EQ (location.kind, (uint32_t) CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
            EXPECT_FALSE (location.location.has_value()) << "a location inside the plug-in has no path";
            EXPECT_EQ (location.flags, (uint32_t) CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
            EXPECT_EQ (indexer.getFiletypeCount(), 0u);
            EXPECT_EQ (indexer.getSoundpackCount(), 0u);
        }
    }

    // The listing is compared by index, so the provider must report presets in the table's order
    // as well as with its contents. Reordering or adding a preset means changing the table here
    // too.
    TEST (ClapPresets, TheProviderListsTheTenFactoryPresetsForBrindle)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ClapPresetIndexer indexer (host.getEntry());
        ASSERT_TRUE (indexer.init());

        // A plug-in location has no path, hence the null second argument. An optional without a
        // value means the provider refused, which differs from an accepted location that lists
        // nothing.
        const auto presets = indexer.getMetadata (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr);
        ASSERT_TRUE (presets.has_value()) << "get_metadata answered false for the plug-in's location";
        // Equal sizes make the indexing below valid, and rule out extra presets after the last
        // row.
        ASSERT_EQ (presets->size(), table.size());

        for (size_t i = 0; i < table.size(); ++i)
        {
            SCOPED_TRACE (table[i].first);
            const auto& preset = (*presets)[i];
            EXPECT_EQ (preset.loadKey, table[i].first);
            EXPECT_EQ (preset.name, table[i].second);
            // The whole vector is compared, so a second plug-in id on a preset would fail as well.
            EXPECT_EQ (preset.pluginIds, std::vector<std::string>{ "clap:example.kestrel.brindle" });
            EXPECT_EQ (preset.flags, (uint32_t) CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        }
    }

    TEST (ClapPresets, UnknownLocationsAndNullArgumentsListNothing)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ClapPresetIndexer indexer (host.getEntry());
        ASSERT_TRUE (indexer.init());
        const auto* const provider = indexer.getProvider();

        // Each call gets one thing wrong: a file kind with or without a path, the plug-in kind
        // with a path it must not have, and then 7, which is neither kind.
        EXPECT_FALSE (indexer.getMetadata (CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp").has_value());
        EXPECT_FALSE (indexer.getMetadata (CLAP_PRESET_DISCOVERY_LOCATION_FILE, nullptr).has_value());
        EXPECT_FALSE (indexer.getMetadata (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "/tmp").has_value());
        EXPECT_FALSE (indexer.getMetadata (7, nullptr).has_value());
        // These calls go straight to the provider's function pointers, to pass a null receiver and
        // then a null provider too. The location is the valid one, so the null arguments are what
        // is refused.
        EXPECT_FALSE (
            provider->get_metadata (provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
        EXPECT_FALSE (
            provider->get_metadata (nullptr, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
        EXPECT_FALSE (provider->init (nullptr));
        EXPECT_EQ (provider->get_extension (provider, nullptr), nullptr);

        const auto* const factory = indexer.getFactory();
        // The factory counts one provider, at index 0, so 1 is the first index past the end.
        EXPECT_EQ (factory->get_descriptor (factory, 1), nullptr);
        EXPECT_EQ (factory->get_descriptor (nullptr, 0), nullptr);
        EXPECT_EQ (factory->count (nullptr), 0u);
        EXPECT_EQ (factory->create (factory, &indexer.getIndexer(), "example.kestrel.other"), nullptr);
        EXPECT_EQ (factory->create (factory, &indexer.getIndexer(), nullptr), nullptr);
        // The provider id is the right one here, which leaves the null indexer as the reason for
        // the refusal.
        EXPECT_EQ (factory->create (factory, nullptr, provider->desc->id), nullptr);
        EXPECT_EQ (host.getEntry().get_factory ("clap.preset-discovery-factory/1"), nullptr);
    }

    // A second instance supplies the expected state: it gets the swap matrix through loadState and
    // saves it again. The preset's result is then compared with bytes written by the same save
    // code, so the test needs no knowledge of the saved format.
    TEST (ClapPresets, LoadingSwapSetsTheSwapStateAndTheAudioIsSwapped)
    {
        ClapTestHost host (ClapPlugin::path()), reference (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_TRUE (reference.isLoaded()) << reference.getError();
        const auto defaultState = host.saveState();
        ASSERT_TRUE (reference.loadState (BufferLayouts::matrices[0].state()));
        const auto swapState = reference.saveState();
        ASSERT_TRUE (swapState.has_value());
        // If a new instance already saved the swap state, the comparison after loadPreset would
        // pass even when the load did nothing.
        ASSERT_NE (defaultState, swapState);

        ASSERT_TRUE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "swap"));
        EXPECT_EQ (host.saveState(), swapState) << "the saved state is not the swap";
        EXPECT_EQ (host.getPresetsLoaded(), std::vector<std::string>{ "swap" });
        EXPECT_TRUE (host.getPresetErrors().empty());

        constexpr uint32_t frames = 64;
        // The outputs start at 9, well outside the inputs' range (left 0.25 to 0.88, right -0.5 to
        // about -0.31), so a sample that was not written shows up.
        std::vector<float> left (frames), right (frames), outLeft (frames, 9.0f), outRight (frames, 9.0f);

        for (uint32_t i = 0; i < frames; ++i)
        {
            left[i] = 0.25f + 0.01f * (float) i;
            right[i] = -0.5f + 0.003f * (float) i;
        }

        ASSERT_TRUE (host.activate (48000.0, frames));
        ASSERT_TRUE (host.startProcessing());
        const float* const inputs[] = { left.data(), right.data() };
        float* const outputs[] = { outLeft.data(), outRight.data() };
        ASSERT_EQ (host.processStereo (inputs, outputs, frames), CLAP_PROCESS_CONTINUE);

        for (uint32_t i = 0; i < frames; ++i)
        {
            SCOPED_TRACE (i);
            // The expected value is worked out in double and rounded to float, then compared
            // exactly. For frame 0 the left output is 0.0 * 0.25 + 1.0 * -0.5 = -0.5, and the
            // right output is 0.25.
            EXPECT_EQ (outLeft[i], (float) (0.0 * left[i] + 1.0 * right[i]));
            EXPECT_EQ (outRight[i], (float) (0.0 * right[i] + 1.0 * left[i]));
        }
    }

    TEST (ClapPresets, EveryListedKeyLoadsThroughTheCompatId)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto* const compat = host.getExtension<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD_COMPAT);
        ASSERT_NE (compat, nullptr);

        // One instance takes all the keys in turn, so each load must also work on top of the
        // preset before it. The call bypasses the host's loadPreset because that does not name the
        // extension id.
        for (const auto& [key, label] : table)
            EXPECT_TRUE (compat->from_location (host.getPlugin(),
                                                CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                nullptr,
                                                key.c_str()))
                << key;

        // The host records one notification per successful load, so ten keys must give ten
        // entries.
        EXPECT_EQ (host.getPresetsLoaded().size(), table.size());
    }

    TEST (ClapPresets, UnknownKeysOtherLocationsAndNullArgumentsLoadNothing)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        // The instance starts from a matrix other than the first, the swap; had it held the swap
        // already, a wrongly accepted "swap" would leave the state unchanged and go unnoticed.
        ASSERT_TRUE (host.loadState (BufferLayouts::matrices[1].state()));
        const auto before = host.saveState();

        // Keys must match exactly: neither another case nor a file extension is accepted.
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "Swap"));
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "swap.xml"));
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, ""));
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
        // From here the key is valid, so the location kind or path alone must cause the refusal.
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/swap.xml", "swap"));
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_FILE, nullptr, "swap"));
        EXPECT_FALSE (host.loadPreset (CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, "/tmp", "swap"));
        EXPECT_FALSE (host.loadPreset (5, nullptr, "swap"));

        EXPECT_EQ (host.saveState(), before) << "a refused load changed the state";
        EXPECT_TRUE (host.getPresetsLoaded().empty());
        // Each of the eight refusals reports one error, in call order. The null key appears as
        // "(null)", and the last four entries are the valid key with a wrong location.
        EXPECT_EQ (
            host.getPresetErrors(),
            (std::vector<std::string>{ "Swap", "swap.xml", "", "(null)", "swap", "swap", "swap", "swap" }));

        const auto* const presetLoad = host.getExtension<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD);
        ASSERT_NE (presetLoad, nullptr);
        EXPECT_FALSE (
            presetLoad->from_location (nullptr, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "swap"));
    }
} // namespace
