#pragma once

#include <clap/entry.h>
#include <clap/factory/preset-discovery.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** A host's preset indexer on a CLAP entry that the caller has initialised: the entry's
    preset-discovery factory, one provider of it created with an indexer of this host's, which
    records what the provider declares, and metadata receivers that record each preset. The
    provider is destroyed with the indexer.
*/
class ClapPresetIndexer
{
public:
    struct Location
    {
        uint32_t flags;
        std::string name;
        uint32_t kind;
        std::optional<std::string> location;
    };

    struct Preset
    {
        std::string name;
        std::string loadKey;
        std::vector<std::string> pluginIds; // each "abi:id"
        uint32_t flags = 0;
    };

    /** On the entry's factory of that id (its compat id too), the provider of its first
        descriptor. */
    explicit ClapPresetIndexer (const clap_plugin_entry& entry,
                                const char* factoryId = CLAP_PRESET_DISCOVERY_FACTORY_ID);
    ~ClapPresetIndexer();

    /** Null when the entry gave no factory or the factory no provider. */
    const clap_preset_discovery_factory* getFactory() const noexcept { return factory; }
    const clap_preset_discovery_provider* getProvider() const noexcept { return provider; }
    const clap_preset_discovery_indexer& getIndexer() const noexcept { return indexer; }

    /** The provider's init, which declares what it has. */
    bool init();

    size_t getFiletypeCount() const noexcept { return filetypes; }
    size_t getSoundpackCount() const noexcept { return soundpacks; }
    const std::vector<Location>& getLocations() const noexcept { return locations; }

    /** The presets the provider lists for a location, or none if it answers false. */
    std::optional<std::vector<Preset>> getMetadata (uint32_t kind, const char* location);

    ClapPresetIndexer (const ClapPresetIndexer&) = delete;
    ClapPresetIndexer& operator= (const ClapPresetIndexer&) = delete;

private:
    clap_preset_discovery_indexer indexer{};
    const clap_preset_discovery_factory* factory = nullptr;
    const clap_preset_discovery_provider* provider = nullptr;
    size_t filetypes = 0;
    size_t soundpacks = 0;
    std::vector<Location> locations;
};
