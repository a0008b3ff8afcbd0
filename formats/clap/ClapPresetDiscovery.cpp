/*
 * Answers a CLAP host's preset scan through C structs filled with static functions. The host takes
 * the factory, reads the single descriptor and passes its id back to create, which builds a
 * provider bound to the host's indexer. On that provider, init declares the location, getMetadata
 * lists the presets found there, and destroy frees the object. Each of these three gets back to
 * its object through provider_data.
 */
#include "ClapPresetDiscovery.h"

#include "FactoryPresetTable.h"
#include "core/BrindleIdentity.h"

#include <cstring>
#include <string>

const clap_preset_discovery_factory& ClapPresetDiscovery::factory() noexcept
{
    // Static, because the host keeps using the reference after this returns. The entries stand in
    // the order the C struct declares them.
    static const clap_preset_discovery_factory presetFactory{ count, getDescriptor, create };
    return presetFactory;
}

const clap_preset_discovery_provider_descriptor& ClapPresetDiscovery::descriptor() noexcept
{
    // Named after the plug-in, so that the ids and names follow BrindleIdentity.
    static const std::string id = std::string (BrindleIdentity::clapId) + ".factory-presets";
    // The descriptor below stores bare pointers into these two strings, so they are static as well
    // and are built before it.
    static const std::string name = std::string (BrindleIdentity::name) + " factory presets";
    static const clap_preset_discovery_provider_descriptor provider{ CLAP_VERSION_INIT,
                                                                     id.c_str(),
                                                                     name.c_str(),
                                                                     BrindleIdentity::vendor };
    return provider;
}

uint32_t ClapPresetDiscovery::count (const clap_preset_discovery_factory* f) noexcept
{
    // One provider, so 0 is the only index that getDescriptor answers.
    return f != nullptr ? 1 : 0;
}

const clap_preset_discovery_provider_descriptor*
    ClapPresetDiscovery::getDescriptor (const clap_preset_discovery_factory* f, uint32_t index) noexcept
{
    try
    {
        // The index is the host's: with a count of 1, an index of 1 or more gets null instead of a
        // descriptor.
        return f != nullptr && index == 0 ? &descriptor() : nullptr;
    }
    catch (...)
    {
    }

    return nullptr;
}

const clap_preset_discovery_provider*
    ClapPresetDiscovery::create (const clap_preset_discovery_factory* f,
                                 const clap_preset_discovery_indexer* indexer,
                                 const char* providerId) noexcept
{
    try
    {
        // The null tests come first, as the later ones read through the pointers. The id is
        // compared as text, so the host may pass its own copy of it.
        if (f == nullptr || indexer == nullptr || !clap_version_is_compatible (indexer->clap_version)
            || providerId == nullptr || std::strcmp (providerId, descriptor().id) != 0)
            return nullptr;

        // The host gets a pointer to the struct inside the new object, not to the object itself.
        // Nothing here keeps the object, so it lives until the host calls destroy.
        return &(new ClapPresetDiscovery (*indexer))->provider;
    }
    catch (...)
    {
    }

    return nullptr;
}

ClapPresetDiscovery::ClapPresetDiscovery (const clap_preset_discovery_indexer& i) noexcept
    : indexer (i)
{
    // provider_data holds this, which lets the static functions find their object again. The
    // object must therefore stay at one address for as long as the host has the provider.
    provider = { &descriptor(), this, init, destroy, getMetadata, getExtension };
}

ClapPresetDiscovery* ClapPresetDiscovery::discoveryOf (const clap_preset_discovery_provider* p) noexcept
{
    // A null provider yields null, which init and getMetadata answer with false.
    return p != nullptr ? static_cast<ClapPresetDiscovery*> (p->provider_data) : nullptr;
}

bool ClapPresetDiscovery::init (const clap_preset_discovery_provider* p) noexcept
{
    try
    {
        const auto* const discovery = discoveryOf (p);

        if (discovery == nullptr || discovery->indexer.declare_location == nullptr)
            return false;

        // The presets are inside the plug-in, so the location has no path and there is no file type.
        const clap_preset_discovery_location location{ CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT,
                                                       descriptor().name,
                                                       CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                       nullptr };
        // The indexer's answer becomes init's own, so a host that turns the location down sees
        // init fail.
        return discovery->indexer.declare_location (&discovery->indexer, &location);
    }
    catch (...)
    {
    }

    return false;
}

void ClapPresetDiscovery::destroy (const clap_preset_discovery_provider* p) noexcept
{
    // Deleting null does nothing, so a null provider needs no test. The provider struct is part of
    // the object, so p dangles once this is done.
    delete discoveryOf (p);
}

bool ClapPresetDiscovery::getMetadata (const clap_preset_discovery_provider* p,
                                       uint32_t locationKind,
                                       const char* location,
                                       const clap_preset_discovery_metadata_receiver* receiver) noexcept
{
    try
    {
        // The one location declared: the plug-in's, which has no path.
        if (discoveryOf (p) == nullptr || locationKind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN
            || location != nullptr || receiver == nullptr || receiver->begin_preset == nullptr
            || receiver->add_plugin_id == nullptr || receiver->set_flags == nullptr)
            return false;

        // All the presets belong to the same plug-in, so one id, paired with the name of its
        // format, serves the whole loop.
        const clap_universal_plugin_id pluginId{ "clap", BrindleIdentity::clapId };

        // begin_preset opens an entry and the calls after it add to that entry, so it has to come
        // first. preset.name is the load key, the text that ClapPresetLoad later looks up in the
        // same table.
        for (const auto& preset : FactoryPresetTable::presets)
        {
            // A receiver that refuses a preset wants no more.
            if (!receiver->begin_preset (receiver, preset.label, preset.name))
                break;

            receiver->add_plugin_id (receiver, &pluginId);
            receiver->set_flags (receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        }

        // True also when the receiver stopped the loop early, since stopping is its choice and not
        // a failure.
        return true;
    }
    catch (...)
    {
    }

    return false;
}

const void* ClapPresetDiscovery::getExtension (const clap_preset_discovery_provider*, const char*) noexcept
{
    // The provider has no extensions, whatever id is asked for.
    return nullptr;
}
