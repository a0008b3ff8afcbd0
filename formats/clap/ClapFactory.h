#pragma once

#include <clap/factory/plugin-factory.h>
#include <clap/plugin.h>

/** What the entry hands out: the plug-in factory of one plug-in, Brindle, whose descriptor comes
    from BrindleIdentity, and the preset-discovery factory of its factory presets.

    Hosts may call the entry's init more than once, each matched by a deinit (several hosts in one
    process, or a wrapper); the factory is there while any init is not yet matched.
*/
struct ClapFactory
{
    static bool init (const char* pluginPath) noexcept;
    static void deinit() noexcept;

    /** The plug-in or preset-discovery factory for its id while the entry is initialised; null
        for any other. */
    static const void* getFactory (const char* factoryId) noexcept;

    static const clap_plugin_descriptor& descriptor() noexcept;

private:
    static uint32_t getPluginCount (const clap_plugin_factory*) noexcept;
    static const clap_plugin_descriptor* getPluginDescriptor (const clap_plugin_factory*,
                                                              uint32_t index) noexcept;
    static const clap_plugin*
        createPlugin (const clap_plugin_factory*, const clap_host* host, const char* pluginId) noexcept;
};
