/*
 * Loads a CLAP module and drives its first plug-in as a host would. The constructor goes through
 * library, entry, factory, plug-in and init in that order and stops with plugin null at the first
 * step that fails. The plug-in calls back through host, whose host_data leads to this object.
 * States pass through small stream adapters that can limit the size of each piece, and on reading
 * can fail on purpose. The destructor undoes the steps in reverse.
 */
#include "ClapTestHost.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
    uint32_t noEvents (const clap_input_events*) { return 0; }

    const clap_event_header* noEvent (const clap_input_events*, uint32_t) { return nullptr; }

    // The host takes no events from the plug-in.
    bool refuseEvent (const clap_output_events*, const clap_event_header*) { return false; }

    void ignoreRequest (const clap_host*) {}

    std::string keyText (const char* key) { return key != nullptr ? key : "(null)"; }

    /** The bytes of a state, handed to the plug-in in pieces of at most limit bytes. */
    struct ReadStream
    {
        // Its ctx points back at this struct, so the struct must not move once the stream is set.
        clap_istream stream;
        const ClapTestHost::Bytes& bytes;
        size_t limit;
        std::optional<size_t> failAt;
        size_t position = 0;

        static int64_t read (const clap_istream* s, void* buffer, uint64_t size)
        {
            auto& self = *static_cast<ReadStream*> (s->ctx);

            if (self.failAt && self.position >= *self.failAt)
                return -1;

            // Twenty bytes at a limit of 7 arrive as 7, 7, 6 and then 0, which in CLAP means the
            // end of the stream.
            auto count =
                (size_t) std::min<uint64_t> ({ size, self.limit, self.bytes.size() - self.position });

            // Ends the piece exactly at the failure point: with failAt 10 and a limit of 7, the
            // reads give 7, 3 and then -1. The check above keeps position below failAt, so the
            // subtraction cannot wrap.
            if (self.failAt)
                count = std::min (count, *self.failAt - self.position);

            // An empty vector's data() may be null, which memcpy must not be given even for zero
            // bytes.
            if (count > 0)
                std::memcpy (buffer, self.bytes.data() + self.position, count);

            self.position += count;
            return (int64_t) count;
        }
    };

    /** What the plug-in writes, taken in pieces of at most limit bytes. */
    struct WriteStream
    {
        clap_ostream stream;
        ClapTestHost::Bytes bytes;
        size_t limit;

        static int64_t write (const clap_ostream* s, const void* buffer, uint64_t size)
        {
            auto& self = *static_cast<WriteStream*> (s->ctx);
            // CLAP lets a stream take less than it was offered: 20 bytes at a limit of 7 answer 7,
            // and the plug-in has to offer the rest again.
            const auto count = (size_t) std::min<uint64_t> (size, self.limit);
            const auto* const first = static_cast<const unsigned char*> (buffer);
            self.bytes.insert (self.bytes.end(), first, first + count);
            return (int64_t) count;
        }
    };
} // namespace

ClapTestHost::ClapTestHost (const std::string& modulePath, Timers offeredTimers, Fds offeredFds)
    : timerSupport (offeredTimers)
    , fdSupport (offeredFds)
{
    // The extension tables are static because they hold nothing of one instance, and so that
    // hostExtension can return them without a capture.
    static const clap_host_timer_support timerExtension{
        [] (const clap_host* h, uint32_t, clap_id* id)
        {
            auto& self = *static_cast<ClapTestHost*> (h->host_data);

            if (id == nullptr)
                return false;

            *id = self.nextTimer++;
            // The requested period is not kept; registered timers fire when fireTimers is called.
            self.timers.push_back (*id);
            return true;
        },
        [] (const clap_host* h, clap_id id)
        {
            auto& registered = static_cast<ClapTestHost*> (h->host_data)->timers;
            const auto found = std::find (registered.begin(), registered.end(), id);

            if (found == registered.end())
                return false;

            registered.erase (found);
            return true;
        }
    };

#if !defined(_WIN32)
    static const clap_host_posix_fd_support fdExtension{
        [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags)
        { return static_cast<ClapTestHost*> (h->host_data)->fdLoop.add (fd, flags); },
        [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags)
        { return static_cast<ClapTestHost*> (h->host_data)->fdLoop.modify (fd, flags); },
        [] (const clap_host* h, int fd)
        { return static_cast<ClapTestHost*> (h->host_data)->fdLoop.remove (fd); }
    };
#endif

    static const clap_host_preset_load presetLoadExtension{
        [] (const clap_host* h, uint32_t, const char*, const char* key, int32_t, const char*)
        { static_cast<ClapTestHost*> (h->host_data)->presetErrors.push_back (keyText (key)); },
        [] (const clap_host* h, uint32_t, const char*, const char* key)
        { static_cast<ClapTestHost*> (h->host_data)->presetsLoaded.push_back (keyText (key)); }
    };

    // Without captures the lambda converts to the plain function pointer that host needs.
    const auto hostExtension = [] (const clap_host* h, const char* id) -> const void*
    {
        const auto& self = *static_cast<ClapTestHost*> (h->host_data);

        if (id == nullptr)
            return nullptr;

        if (std::strcmp (id, CLAP_EXT_PRESET_LOAD) == 0)
            return &presetLoadExtension;

        if (self.timerSupport == Timers::offered && std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
            return &timerExtension;

#if !defined(_WIN32)
        if (self.fdSupport != Fds::none && std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
            return &fdExtension;
#endif

        return nullptr;
    };

    // This must be complete before create_plugin gets its address, since the plug-in may call
    // through it from its init on. The object must keep its address for as long as the plug-in
    // lives.
    host = { CLAP_VERSION_INIT, this,          "Brindle test host", "Kestrel",    "", "1",
             hostExtension,     ignoreRequest, ignoreRequest,       ignoreRequest };

    library = NativeLibrary::open (modulePath, error);

    if (library == nullptr)
        return;

    entry = static_cast<const clap_plugin_entry*> (library->findSymbol ("clap_entry"));

    if (entry == nullptr || !clap_version_is_compatible (entry->clap_version))
    {
        error = modulePath + " has no compatible clap_entry";
        return;
    }

    // Remembered apart from the later steps, so that the destructor calls deinit exactly when init
    // succeeded, even if no plug-in came of it.
    entryInitialised = entry->init (modulePath.c_str());
    factory = entryInitialised
                  ? static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID))
                  : nullptr;

    if (factory == nullptr || factory->get_plugin_count (factory) < 1)
    {
        error = "the entry gave no plug-in factory with a plug-in";
        return;
    }

    const auto* const descriptor = factory->get_plugin_descriptor (factory, 0);
    plugin = descriptor != nullptr ? factory->create_plugin (factory, &host, descriptor->id) : nullptr;

    if (plugin == nullptr)
    {
        error = "the factory created no plug-in";
        return;
    }

    if (!plugin->init (plugin))
    {
        error = "the plug-in's init failed";
        // CLAP wants a plug-in destroyed even when its init failed; this also sets plugin back to
        // null.
        destroy();
    }
}

ClapTestHost::~ClapTestHost()
{
    // CLAP fixes the order: deactivate, destroy, then deinit. The library must stay open through
    // all three, as it holds their code.
    if (plugin != nullptr && isActive)
        deactivate();

    destroy();

    if (entryInitialised)
        entry->deinit();
}

void ClapTestHost::destroy()
{
    if (plugin == nullptr)
        return;

    // plugin is null before the plug-in's own destroy runs, so waitForFds would skip its callback
    // from here on and a second call of this method does nothing.
    const auto* const instance = std::exchange (plugin, nullptr);
    instance->destroy (instance);
    isActive = isProcessing = false;
}

// Each call fires the registered timers once, whatever period they asked for. A timer registered
// during the pass waits for the next call.
void ClapTestHost::fireTimers()
{
    const auto* const support = getExtension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);

    if (support == nullptr)
        return;

    // A copy: the plug-in may register or unregister timers from its callback.
    for (const auto id : std::vector<clap_id> (timers))
        support->on_timer (plugin, id);
}

#if !defined(_WIN32)
void ClapTestHost::waitForFds (std::chrono::milliseconds wait)
{
    const auto* const support = getExtension<clap_plugin_posix_fd_support> (CLAP_EXT_POSIX_FD_SUPPORT);

    // Without the extension the loop still polls and counts its reports, but the plug-in is not
    // called.
    fdLoop.run (wait,
                [this, support] (int fd, clap_posix_fd_flags_t flags)
                {
                    if (support != nullptr && plugin != nullptr)
                        support->on_fd (plugin, fd, flags);
                });
}
#endif

bool ClapTestHost::activate (double sampleRate, uint32_t maxFrames)
{
    // A refusal does not clear the flag of a plug-in that was already active, so the destructor
    // still deactivates it. The answer is therefore the state after the call, not the result of
    // this call alone.
    isActive = plugin->activate (plugin, sampleRate, 1, maxFrames) || isActive;
    return isActive;
}

void ClapTestHost::deactivate()
{
    // CLAP wants processing stopped before deactivation; this does nothing if it was not running.
    stopProcessing();
    plugin->deactivate (plugin);
    isActive = false;
}

bool ClapTestHost::startProcessing()
{
    isProcessing = plugin->start_processing (plugin);
    return isProcessing;
}

void ClapTestHost::stopProcessing()
{
    // The flag is read and cleared in one step, so stop_processing runs once for a successful
    // start and not at all after a failed one.
    if (std::exchange (isProcessing, false))
        plugin->stop_processing (plugin);
}

clap_process_status ClapTestHost::process (const clap_audio_buffer* inputs,
                                           uint32_t numInputs,
                                           clap_audio_buffer* outputs,
                                           uint32_t numOutputs,
                                           uint32_t frames)
{
    const clap_input_events inEvents{ nullptr, noEvents, noEvent };
    const clap_output_events outEvents{ nullptr, refuseEvent };
    // In CLAP, -1 says that no steady time is available, and a null transport that the host is
    // free-running.
    const clap_process data{ -1,        frames,     nullptr,   inputs,    outputs,
                             numInputs, numOutputs, &inEvents, &outEvents };
    return plugin->process (plugin, &data);
}

clap_process_status
    ClapTestHost::processStereo (const float* const* inputs, float* const* outputs, uint32_t frames)
{
    // The plug-in reads the inputs only; CLAP's buffer has one pointer type for both directions.
    const clap_audio_buffer input{ const_cast<float**> (inputs), nullptr, 2, 0, 0 };
    // One port each way with two channels of 32-bit samples; the null stands where the 64-bit
    // channel pointers would go.
    clap_audio_buffer output{ const_cast<float**> (outputs), nullptr, 2, 0, 0 };
    return process (&input, 1, &output, 1, frames);
}

std::optional<ClapTestHost::Bytes> ClapTestHost::saveState (size_t writeLimit)
{
    const auto* const state = getExtension<clap_plugin_state> (CLAP_EXT_STATE);

    if (state == nullptr)
        return std::nullopt;

    WriteStream out{ {}, {}, writeLimit };
    out.stream = { &out, WriteStream::write };

    // A failed save drops the bytes written so far, and the caller sees the same nullopt as for a
    // missing extension.
    if (!state->save (plugin, &out.stream))
        return std::nullopt;

    // bytes is a member of out, so without the move it would be copied into the optional.
    return std::move (out.bytes);
}

// False means either that the plug-in has no state extension or that it refused the state.
bool ClapTestHost::loadState (const Bytes& bytes, size_t readLimit, std::optional<size_t> failAt)
{
    const auto* const state = getExtension<clap_plugin_state> (CLAP_EXT_STATE);

    if (state == nullptr)
        return false;

    ReadStream in{ {}, bytes, readLimit, failAt };
    in.stream = { &in, ReadStream::read };
    return state->load (plugin, &in.stream);
}

// Besides this answer, the plug-in may report the outcome through presetLoadExtension, which
// records the load key in presetsLoaded or presetErrors.
bool ClapTestHost::loadPreset (uint32_t locationKind, const char* location, const char* loadKey)
{
    const auto* const presetLoad = getExtension<clap_plugin_preset_load> (CLAP_EXT_PRESET_LOAD);
    return presetLoad != nullptr && presetLoad->from_location (plugin, locationKind, location, loadKey);
}
