#pragma once

#include <clap/factory/preset-discovery.h>

/** The preset-discovery factory the entry hands out: one provider, which declares the factory
    presets built into the plug-in as one location of kind CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN
    and lists them, each with its label as the name and its file's name as the load key for
    clap.preset-load. Every call catches whatever is thrown inside; an unknown id, location or a
    null argument gets false, 0 or null.
*/
class ClapPresetDiscovery
{
public:
    static const clap_preset_discovery_factory& factory() noexcept;

    static const clap_preset_discovery_provider_descriptor& descriptor() noexcept;

private:
    static uint32_t count (const clap_preset_discovery_factory*) noexcept;
    static const clap_preset_discovery_provider_descriptor*
        getDescriptor (const clap_preset_discovery_factory*, uint32_t index) noexcept;
    static const clap_preset_discovery_provider* create (const clap_preset_discovery_factory*,
                                                         const clap_preset_discovery_indexer*,
                                                         const char* providerId) noexcept;

    static ClapPresetDiscovery* discoveryOf (const clap_preset_discovery_provider*) noexcept;
    static bool init (const clap_preset_discovery_provider*) noexcept;
    static void destroy (const clap_preset_discovery_provider*) noexcept;
    static bool getMetadata (const clap_preset_discovery_provider*,
                             uint32_t locationKind,
                             const char* location,
                             const clap_preset_discovery_metadata_receiver*) noexcept;
    static const void* getExtension (const clap_preset_discovery_provider*, const char* id) noexcept;

    explicit ClapPresetDiscovery (const clap_preset_discovery_indexer& indexer) noexcept;

    clap_preset_discovery_provider provider{};
    const clap_preset_discovery_indexer& indexer;
};
