#pragma once

#include "ClapGui.h"
#include "ClapPresetLoad.h"
#include "ClapState.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/posix-fd-support.h>
#include <clap/plugin.h>
#include <clap/process.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class BrindleAudioProcessor;

/** One plug-in instance as a CLAP host sees it: the clap_plugin record and its calls, bound to one
    BrindleAudioProcessor, with the audio-ports, latency, state, preset-load, gui and timer-support
    extensions,
    and posix-fd-support on Linux. Only the GUI and the preset load ask the host for anything: its
    timer, the registration of JUCE's descriptors where the host takes them, and the host's
    clap.preset-load, told of each preset load.

    The first instance starts JUCE's GUI services unless they are running already, and the last
    one to go shuts down what it started, as with the other bindings; hosts may create and destroy
    instances on any threads. Every call from the host catches whatever is thrown inside, and a
    null record or argument gets false, 0 or null.
*/
class ClapBinding
{
public:
    /** The factory's work: a new instance of the descriptor's plug-in, or null if none could be made. */
    static const clap_plugin* create (const clap_plugin_descriptor& descriptor,
                                      const clap_host& host) noexcept;

    ~ClapBinding();

private:
    ClapBinding (const clap_plugin_descriptor& descriptor, const clap_host& host);

    static ClapBinding* bindingOf (const clap_plugin*) noexcept;
    static bool init (const clap_plugin*) noexcept;
    static void destroy (const clap_plugin*) noexcept;
    static bool
        activate (const clap_plugin*, double sampleRate, uint32_t minFrames, uint32_t maxFrames) noexcept;
    static void deactivate (const clap_plugin*) noexcept;
    static bool startProcessing (const clap_plugin*) noexcept;
    static void stopProcessing (const clap_plugin*) noexcept;
    static void reset (const clap_plugin*) noexcept;
    static clap_process_status process (const clap_plugin*, const clap_process*) noexcept;
    static const void* getExtension (const clap_plugin*, const char* id) noexcept;
    static void onMainThread (const clap_plugin*) noexcept;

    static uint32_t audioPortCount (const clap_plugin*, bool isInput) noexcept;
    static bool
        audioPortInfo (const clap_plugin*, uint32_t index, bool isInput, clap_audio_port_info*) noexcept;
    static uint32_t latency (const clap_plugin*) noexcept;
    static bool saveState (const clap_plugin*, const clap_ostream*) noexcept;
    static bool loadState (const clap_plugin*, const clap_istream*) noexcept;
    static bool loadPreset (const clap_plugin*,
                            uint32_t locationKind,
                            const char* location,
                            const char* loadKey) noexcept;

    /** What the call gives for the instance's GUI; the fallback for no instance or an exception. */
    template <typename Result, typename Call>
    static Result withGui (const clap_plugin* p, Result fallback, Call&& call) noexcept
    {
        try
        {
            if (auto* const binding = bindingOf (p))
                return call (binding->gui);
        }
        catch (...)
        {
        }

        return fallback;
    }

    static const clap_plugin_gui& guiExtension() noexcept;
    static void timerFired (const clap_plugin*, clap_id timer) noexcept;
#if !defined(_WIN32)
    static void fdReady (const clap_plugin*, int fd, clap_posix_fd_flags_t flags) noexcept;
#endif

    bool prepare (double sampleRate, uint32_t maxFrames);
    void release();

    clap_plugin plugin{};
    // Before the state, which refers to it.
    std::unique_ptr<BrindleAudioProcessor> processor;
    ClapState state;
    ClapPresetLoad presetLoad;
    // After the processor, so that the editor goes first.
    ClapGui gui;
    bool isInitialised = false;
    // Read on the audio thread, written on the main thread while the host does not process.
    std::atomic<bool> isActive{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapBinding)
};
