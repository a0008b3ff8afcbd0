#pragma once

#include "NativeLibrary.h"

#if !defined(_WIN32)
#include "ClapFdLoop.h"
#endif

// The SDK's parts a host of this plug-in uses; the repository keeps only those.
#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/posix-fd-support.h>
#include <clap/ext/preset-load.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>
#include <clap/factory/plugin-factory.h>
#include <clap/factory/preset-discovery.h>
#include <clap/host.h>
#include <clap/plugin.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/** One instance of a CLAP plug-in, hosted as a host does: the module opened with the system's
    loader, its entry initialised with the module's path, the first plug-in of its factory created
    with a clap_host of this host's own (which ignores every request, and offers no extension but
    clap.preset-load, which records what it is told, clap.timer-support and, off Windows,
    clap.posix-fd-support where asked to) and initialised.
    The caller drives activation, processing and the state; destroying the host destroys the
    instance, deactivating it first if the caller left it active, then deinitialises the entry and
    closes the module.
*/
class ClapTestHost
{
public:
    using Bytes = std::vector<unsigned char>;

    /** A stream size limit that hands over as much as the plug-in asks for. */
    static constexpr size_t wholeReads = SIZE_MAX;

    enum class Timers
    {
        none,
        offered
    };

    /** Whether the host offers clap.posix-fd-support, and if so whether it takes registrations. */
    enum class Fds
    {
        none,
        offered,
        refused
    };

    explicit ClapTestHost (const std::string& modulePath, Timers timers = Timers::none, Fds fds = Fds::none);
    ~ClapTestHost();

    /** False when the module, the factory or the instance could not be had; getError() says which. */
    bool isLoaded() const noexcept { return plugin != nullptr; }
    const std::string& getError() const noexcept { return error; }

    const clap_plugin_entry& getEntry() const noexcept { return *entry; }
    const clap_plugin_factory& getFactory() const noexcept { return *factory; }
    const clap_host& getHost() const noexcept { return host; }

    /** The instance, for calls the test makes itself; null once destroyed. */
    const clap_plugin* getPlugin() const noexcept { return plugin; }

    /** The plug-in's extension, or null, as once the instance is destroyed. */
    template <typename Extension>
    const Extension* getExtension (const char* id) const
    {
        return plugin != nullptr ? static_cast<const Extension*> (plugin->get_extension (plugin, id))
                                 : nullptr;
    }

    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();

    /** One block on the buffers the caller laid out, with empty event lists. */
    clap_process_status process (const clap_audio_buffer* inputs,
                                 uint32_t numInputs,
                                 clap_audio_buffer* outputs,
                                 uint32_t numOutputs,
                                 uint32_t frames);

    /** One block on one stereo input buffer and one stereo output buffer. */
    clap_process_status processStereo (const float* const* inputs, float* const* outputs, uint32_t frames);

    /** The state as the plug-in writes it to a stream that takes at most writeLimit bytes a call;
        none if saving failed. */
    std::optional<Bytes> saveState (size_t writeLimit = wholeReads);

    /** Loads the bytes from a stream that gives at most readLimit bytes a call, and fails its
        reads with -1 once failAt bytes are read, if given. The plug-in's answer. */
    bool loadState (const Bytes& state, size_t readLimit = wholeReads, std::optional<size_t> failAt = {});

    /** The plug-in's clap.preset-load from_location; false if it offers none. */
    bool loadPreset (uint32_t locationKind, const char* location, const char* loadKey);

    /** The load keys the plug-in told the host's clap.preset-load of, as loaded and as failed
        ("(null)" for none). */
    const std::vector<std::string>& getPresetsLoaded() const noexcept { return presetsLoaded; }
    const std::vector<std::string>& getPresetErrors() const noexcept { return presetErrors; }

    /** The timers the plug-in has registered and not unregistered. */
    const std::vector<clap_id>& getTimers() const noexcept { return timers; }

    /** Fires every registered timer once, as a host's main loop does when they are due. */
    void fireTimers();

#if !defined(_WIN32)
    /** The descriptors the plug-in has registered and not unregistered, and the refusals. */
    const ClapFdLoop& getFdLoop() const noexcept { return fdLoop; }

    /** The host's main loop between its timers: for up to the time, the plug-in's on_fd for each
        registered descriptor as it becomes ready; a sleep if none is registered. */
    void waitForFds (std::chrono::milliseconds wait);
#endif

    /** Destroys the instance now, without deactivating it, as a host may; later calls find none,
        so that it cannot be destroyed twice. */
    void destroy();

    ClapTestHost (const ClapTestHost&) = delete;
    ClapTestHost& operator= (const ClapTestHost&) = delete;

private:
    std::string error;
    std::unique_ptr<NativeLibrary> library;
    const clap_plugin_entry* entry = nullptr;
    bool entryInitialised = false;
    const clap_plugin_factory* factory = nullptr;
    clap_host host{};
    const clap_plugin* plugin = nullptr;
    bool isActive = false;
    bool isProcessing = false;
    Timers timerSupport;
    Fds fdSupport;
#if !defined(_WIN32)
    ClapFdLoop fdLoop{ fdSupport == Fds::refused };
#endif
    std::vector<clap_id> timers;
    std::vector<std::string> presetsLoaded;
    std::vector<std::string> presetErrors;
    clap_id nextTimer = 1;
};
