/*
 * Plays the host side of CLAP preset discovery against a plug-in's entry. The constructor sets up
 * the indexer callbacks and creates the provider, init lets the provider make its declarations
 * through them, and getMetadata collects presets through a receiver made for that one call. The
 * callbacks are plain function pointers, so they find their target through indexer_data or
 * receiver_data. The entry has to stay initialised until the destructor has destroyed the
 * provider.
 */
#include "ClapPresetIndexer.h"

namespace
{
    // The preset begun last, to which the metadata calls that follow belong; null if metadata
    // arrives before a preset was begun.
    ClapPresetIndexer::Preset* currentPreset (const clap_preset_discovery_metadata_receiver* r)
    {
        auto& presets = *static_cast<std::vector<ClapPresetIndexer::Preset>*> (r->receiver_data);
        return presets.empty() ? nullptr : &presets.back();
    }

    // A null becomes visible text, since a std::string must not be built from a null pointer.
    std::string text (const char* t) { return t != nullptr ? t : "(null)"; }
} // namespace

ClapPresetIndexer::ClapPresetIndexer (const clap_plugin_entry& entry, const char* factoryId)
{
    // The fields are positional, in the order of CLAP's struct. The object passes itself as
    // indexer_data, so it must keep its address while the provider lives.
    indexer = { CLAP_VERSION_INIT,
                "Brindle test host",
                "Kestrel",
                "",
                "1",
                this,
                [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_filetype*)
                {
                    ++static_cast<ClapPresetIndexer*> (i->indexer_data)->filetypes;
                    return true;
                },
                [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_location* l)
                {
                    if (l == nullptr)
                        return false;

                    // A null location is recorded as nullopt, which keeps it apart from an empty
                    // string.
                    static_cast<ClapPresetIndexer*> (i->indexer_data)
                        ->locations.push_back ({ l->flags,
                                                 text (l->name),
                                                 l->kind,
                                                 l->location != nullptr
                                                     ? std::optional<std::string> (l->location)
                                                     : std::nullopt });
                    return true;
                },
                [] (const clap_preset_discovery_indexer* i, const clap_preset_discovery_soundpack*)
                {
                    ++static_cast<ClapPresetIndexer*> (i->indexer_data)->soundpacks;
                    return true;
                },
                [] (const clap_preset_discovery_indexer*, const char*) -> const void* { return nullptr; } };

    factory = static_cast<const clap_preset_discovery_factory*> (entry.get_factory (factoryId));

    // Returning here leaves provider null, which init answers with false and getMetadata with
    // nullopt.
    if (factory == nullptr || factory->count (factory) < 1)
        return;

    const auto* const descriptor = factory->get_descriptor (factory, 0);
    provider = descriptor != nullptr ? factory->create (factory, &indexer, descriptor->id) : nullptr;
}

ClapPresetIndexer::~ClapPresetIndexer()
{
    if (provider != nullptr)
        provider->destroy (provider);
}

bool ClapPresetIndexer::init() { return provider != nullptr && provider->init (provider); }

std::optional<std::vector<ClapPresetIndexer::Preset>> ClapPresetIndexer::getMetadata (uint32_t kind,
                                                                                      const char* location)
{
    std::vector<Preset> presets;
    // The receiver points at the local vector, so it is valid only during the get_metadata call
    // below. The empty callbacks have to be there, as a provider may call them without a null
    // check.
    const clap_preset_discovery_metadata_receiver receiver{
        &presets,
        [] (const clap_preset_discovery_metadata_receiver*, int32_t, const char*) {},
        [] (const clap_preset_discovery_metadata_receiver* r, const char* name, const char* loadKey)
        {
            static_cast<std::vector<Preset>*> (r->receiver_data)
                ->push_back ({ text (name), text (loadKey), {}, 0 });
            return true;
        },
        [] (const clap_preset_discovery_metadata_receiver* r, const clap_universal_plugin_id* id)
        {
            // Ids add up over several calls for one preset, whereas a second call for the flags
            // replaces the first.
            if (auto* const preset = currentPreset (r); preset != nullptr && id != nullptr)
                preset->pluginIds.push_back (text (id->abi) + ":" + text (id->id));
        },
        [] (const clap_preset_discovery_metadata_receiver*, const char*) {},
        [] (const clap_preset_discovery_metadata_receiver* r, uint32_t flags)
        {
            if (auto* const preset = currentPreset (r))
                preset->flags = flags;
        },
        [] (const clap_preset_discovery_metadata_receiver*, const char*) {},
        [] (const clap_preset_discovery_metadata_receiver*, const char*) {},
        [] (const clap_preset_discovery_metadata_receiver*, clap_timestamp, clap_timestamp) {},
        [] (const clap_preset_discovery_metadata_receiver*, const char*) {},
        [] (const clap_preset_discovery_metadata_receiver*, const char*, const char*) {}
    };

    // If the provider answers false, presets it had already begun are dropped; true with none
    // begun gives an empty vector.
    if (provider == nullptr || !provider->get_metadata (provider, kind, location, &receiver))
        return std::nullopt;

    return presets;
}
