/*
 * Answers the host's entry calls: it counts inits and deinits, hands out factories while the count
 * is above zero, and creates instances through ClapBinding. A host first calls init, asks
 * getFactory for a factory by id, then reads the one descriptor and passes its id back to
 * createPlugin. The counter is the only state that changes; the tables and the descriptor are
 * static, so their addresses stay valid for the host.
 */
#include "ClapFactory.h"

#include "ClapBinding.h"
#include "ClapPresetDiscovery.h"
#include "core/BrindleIdentity.h"

#include <atomic>
#include <cstring>

namespace
{
    // The unmatched inits; get_factory may be called on any thread.
    std::atomic<int> initCount{ 0 };

    // Null text from a host matches nothing. The expected text is not checked, as the callers pass
    // constants.
    bool equal (const char* text, const char* expected) noexcept
    {
        return text != nullptr && std::strcmp (text, expected) == 0;
    }
} // namespace

bool ClapFactory::init (const char* pluginPath) noexcept
{
    // A refused init is not counted, so it needs no deinit.
    if (pluginPath == nullptr)
        return false;

    ++initCount;
    return true;
}

// A failed exchange reloads count, so the loop tests it against zero again before retrying. A
// count of 2 becomes 1; at 0 the body is skipped and the count can't go negative.
void ClapFactory::deinit() noexcept
{
    // A deinit without its init must not take another's.
    for (auto count = initCount.load(); count > 0;)
        if (initCount.compare_exchange_weak (count, count - 1))
            return;
}

const void* ClapFactory::getFactory (const char* factoryId) noexcept
{
    static const clap_plugin_factory factory{ getPluginCount, getPluginDescriptor, createPlugin };

    if (initCount == 0)
        return nullptr;

    if (equal (factoryId, CLAP_PLUGIN_FACTORY_ID))
        return &factory;

    if (equal (factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID)
        || equal (factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT))
        return &ClapPresetDiscovery::factory();

    return nullptr;
}

const clap_plugin_descriptor& ClapFactory::descriptor() noexcept
{
    // The null ends the list, since CLAP passes no length with it.
    static const char* const features[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT,
                                            CLAP_PLUGIN_FEATURE_STEREO,
                                            CLAP_PLUGIN_FEATURE_UTILITY,
                                            nullptr };
    static const clap_plugin_descriptor plugin{ CLAP_VERSION_INIT,
                                                BrindleIdentity::clapId,
                                                BrindleIdentity::name,
                                                BrindleIdentity::vendor,
                                                BrindleIdentity::webAddress,
                                                "",
                                                "",
                                                BrindleIdentity::versionString,
                                                "",
                                                features };
    return plugin;
}

uint32_t ClapFactory::getPluginCount (const clap_plugin_factory* factory) noexcept
{
    return factory != nullptr ? 1 : 0;
}

const clap_plugin_descriptor* ClapFactory::getPluginDescriptor (const clap_plugin_factory* factory,
                                                                uint32_t index) noexcept
{
    return factory != nullptr && index == 0 ? &descriptor() : nullptr;
}

const clap_plugin* ClapFactory::createPlugin (const clap_plugin_factory* factory,
                                              const clap_host* host,
                                              const char* pluginId) noexcept
{
    // The host's version is tested before anything else of the host is used. The instance keeps a
    // reference to the host, so the host record must outlive it.
    if (factory == nullptr || host == nullptr || !clap_version_is_compatible (host->clap_version)
        || !equal (pluginId, BrindleIdentity::clapId))
        return nullptr;

    return ClapBinding::create (descriptor(), *host);
}
