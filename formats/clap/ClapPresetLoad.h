#pragma once

#include <clap/host.h>

#include <cstdint>

class BrindleAudioProcessor;

/** The preset-load extension's work for one instance: a factory preset, named by the load key
    that ClapPresetDiscovery lists, applied as any state the host loads, so that an open editor
    shows it. The host's clap.preset-load, where it offers one, hears of each failure and load.
*/
class ClapPresetLoad
{
public:
    ClapPresetLoad (BrindleAudioProcessor& processor, const clap_host& host) noexcept;

    /** False for a location other than the plug-in's, or a key that names no factory preset. */
    bool fromLocation (uint32_t locationKind, const char* location, const char* loadKey);

private:
    bool apply (uint32_t locationKind, const char* location, const char* loadKey, const char*& error);

    BrindleAudioProcessor& processor;
    const clap_host& host;
};
