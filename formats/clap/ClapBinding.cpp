/*
 * Turns the C calls a CLAP host makes on a clap_plugin record into calls on the object that holds
 * that record. The constructor puts the object's own address in the record's plugin_data, and
 * bindingOf casts it back, so plain static functions can serve as callbacks. An instance goes
 * through init, then activate, then process; isInitialised and isActive keep that order, and
 * process or activate out of turn is refused. Audio goes straight to the processor, while state,
 * preset and editor calls go to members built around the same processor. A locked set of live
 * records decides whether a destroy still has work to do.
 */
#include "ClapBinding.h"

#include "core/BrindleAudioProcessor.h"
#include "embedding/SharedGuiServices.h"

#include <clap/ext/latency.h>
#include <clap/ext/preset-load.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
    constexpr int numChannels = 2;
    // The two ids differ so that each port can name the other as its in-place partner in
    // audioPortInfo.
    constexpr clap_id inputPortId = 0;
    constexpr clap_id outputPortId = 1;

    /** The records of the instances not yet destroyed, so that a second destroy of one finds
        nothing instead of freeing it again. */
    struct LiveInstances
    {
        std::mutex lock;
        // The pointers serve as keys only. They are compared, not followed, so looking up a record
        // that has already been freed reads none of its memory.
        std::set<const clap_plugin*> records;
    };

    LiveInstances& liveInstances()
    {
        // A function-local static is initialised once even if two threads create their first
        // instances together.
        static LiveInstances live;
        return live;
    }

    /** The channels of a single stereo buffer, or null for anything else. */
    float* const* stereoChannels (const clap_audio_buffer* buffers, uint32_t count) noexcept
    {
        if (buffers == nullptr || count != 1 || buffers[0].channel_count != numChannels)
            return nullptr;

        // Only 32-bit samples are taken. A buffer that carries just data64 gives null here, and
        // process then answers with silence.
        float* const* const channels = buffers[0].data32;
        return channels != nullptr && channels[0] != nullptr && channels[1] != nullptr ? channels : nullptr;
    }

    // Clears whatever sample format each channel has, for any number of buffers and channels, so
    // it also serves the shapes that stereoChannels turns down.
    void silence (clap_audio_buffer* buffers, uint32_t count, uint32_t frames) noexcept
    {
        if (buffers == nullptr)
            return;

        for (uint32_t b = 0; b < count; ++b)
        {
            auto& buffer = buffers[b];
            // A set bit would tell the host that a channel is constant; zero makes no such claim.
            buffer.constant_mask = 0;

            for (uint32_t ch = 0; ch < buffer.channel_count; ++ch)
            {
                // The choice is made for each channel: doubles are cleared only where there is no
                // float pointer. For 512 frames that is 2048 bytes of floats or 4096 of doubles.
                if (buffer.data32 != nullptr && buffer.data32[ch] != nullptr)
                    std::memset (buffer.data32[ch], 0, frames * sizeof (float));
                else if (buffer.data64 != nullptr && buffer.data64[ch] != nullptr)
                    std::memset (buffer.data64[ch], 0, frames * sizeof (double));
            }
        }
    }

    // Taking the array by reference keeps its size in the type, so sizeof gives the whole
    // CLAP_NAME_SIZE and not the size of a pointer. A longer name is cut to fit, with its
    // terminating null.
    void copyName (char (&destination)[CLAP_NAME_SIZE], const juce::String& name) noexcept
    {
        name.copyToUTF8 (destination, sizeof (destination));
    }
} // namespace

//==============================================================================
const clap_plugin* ClapBinding::create (const clap_plugin_descriptor& descriptor,
                                        const clap_host& host) noexcept
{
    try
    {
        // What makeUser makes, destroy gives back through deleteUser; the two must stay paired for
        // the shared GUI services to be counted right.
        auto* const binding =
            SharedGuiServices::makeUser ([&descriptor, &host] { return new ClapBinding (descriptor, host); });
        auto& live = liveInstances();
        const std::scoped_lock hold (live.lock);
        // The key is the address of the record inside the binding, since that is what the host
        // hands back to destroy.
        live.records.insert (&binding->plugin);
        return &binding->plugin;
    }
    catch (...)
    {
    }

    return nullptr;
}

ClapBinding::ClapBinding (const clap_plugin_descriptor& descriptor, const clap_host& host)
    : processor (std::make_unique<BrindleAudioProcessor>())
    , state (*processor)
    , presetLoad (*processor, host)
    , gui (*processor, host)
{
    // The values follow the order of clap_plugin's fields, so they can't be rearranged. The
    // descriptor is kept by address and must outlive the instance; the factory passes a static
    // one.
    plugin = { &descriptor,     this,           init,  destroy, activate,     deactivate,
               startProcessing, stopProcessing, reset, process, getExtension, onMainThread };
    // Fixes two channels each way before any activation, so that the ports can be asked about
    // early. The rate and block size are still zero; prepare repeats the call with the real ones.
    processor->setPlayConfigDetails (numChannels, numChannels, 0.0, 0);
}

// Defined here because the header only forward-declares BrindleAudioProcessor, and unique_ptr
// needs the complete type to delete it.
ClapBinding::~ClapBinding() = default;

// Reads the record itself, so the record must still exist. This is why destroy consults the live
// set before calling it.
ClapBinding* ClapBinding::bindingOf (const clap_plugin* p) noexcept
{
    return p != nullptr ? static_cast<ClapBinding*> (p->plugin_data) : nullptr;
}

bool ClapBinding::init (const clap_plugin* p) noexcept
{
    auto* const binding = bindingOf (p);

    // A second init gets false and changes nothing.
    if (binding == nullptr || binding->isInitialised)
        return false;

    binding->isInitialised = true;
    return true;
}

void ClapBinding::destroy (const clap_plugin* p) noexcept
{
    try
    {
        {
            auto& live = liveInstances();
            const std::scoped_lock hold (live.lock);

            // erase gives 0 for null, for an unknown record and for one already destroyed. Of two
            // destroys racing on one record, only one gets 1 and goes on. The inner scope drops
            // the lock before the teardown, so other instances need not wait for it.
            if (live.records.erase (p) == 0)
                return;
        }

        auto* const binding = bindingOf (p);
        // A host may destroy an active instance.
        binding->release();
        // The record is a member of the binding, so p points to nothing after this.
        SharedGuiServices::deleteUser (binding);
    }
    catch (...)
    {
    }
}

//==============================================================================
bool ClapBinding::activate (const clap_plugin* p, double sampleRate, uint32_t, uint32_t maxFrames) noexcept
{
    // An exception leaving a noexcept function would end the host's process, so it becomes a
    // refusal the host can handle.
    try
    {
        auto* const binding = bindingOf (p);
        return binding != nullptr && binding->prepare (sampleRate, maxFrames);
    }
    catch (...)
    {
        return false;
    }
}

void ClapBinding::deactivate (const clap_plugin* p) noexcept
{
    try
    {
        if (auto* const binding = bindingOf (p))
            binding->release();
    }
    catch (...)
    {
    }
}

// An instance is activated once until it is deactivated, and only after init.
bool ClapBinding::prepare (double sampleRate, uint32_t maxFrames)
{
    // Written as a negation so that a NaN rate is refused too, which sampleRate <= 0.0 would let
    // through. The upper bound keeps the casts to int below from changing the value: 48000 Hz with
    // 512 frames passes, 0 frames do not.
    if (!isInitialised || isActive || !(sampleRate > 0.0) || maxFrames < 1 || maxFrames > (uint32_t) INT_MAX)
        return false;

    processor->setPlayConfigDetails (numChannels, numChannels, sampleRate, (int) maxFrames);
    processor->prepareToPlay (sampleRate, (int) maxFrames);
    // Set last, so that if prepareToPlay throws, the instance stays inactive and process goes on
    // refusing blocks.
    isActive = true;
    return true;
}

void ClapBinding::release()
{
    // Both deactivate and destroy come here; the check makes releaseResources run once for each
    // activation, whichever comes first.
    if (!isActive)
        return;

    // Cleared before the resources go, so that an exception from releaseResources doesn't leave
    // the instance marked active.
    isActive = false;
    processor->releaseResources();
}

bool ClapBinding::startProcessing (const clap_plugin* p) noexcept
{
    const auto* const binding = bindingOf (p);
    // Changes nothing: being activated is all that processing needs.
    return binding != nullptr && binding->isActive;
}

// The matrix keeps nothing from block to block, so there is nothing to stop or reset.
void ClapBinding::stopProcessing (const clap_plugin*) noexcept {}

void ClapBinding::reset (const clap_plugin*) noexcept {}

void ClapBinding::onMainThread (const clap_plugin*) noexcept {}

// Blocks a host gives in any other shape than one stereo input and one stereo output leave
// silence in whatever outputs there are.
clap_process_status ClapBinding::process (const clap_plugin* p, const clap_process* data) noexcept
{
    const auto* const binding = bindingOf (p);

    // Returns before any buffer is touched, so the outputs keep what they held.
    if (binding == nullptr || data == nullptr || !binding->isActive)
        return CLAP_PROCESS_ERROR;

    // The processor counts frames in an int; the limit keeps the cast below from giving a negative
    // count.
    const auto frames = juce::jmin (data->frames_count, (uint32_t) INT_MAX);
    const auto* const inputs = stereoChannels (data->audio_inputs, data->audio_inputs_count);
    auto* const outputs = stereoChannels (data->audio_outputs, data->audio_outputs_count);

    if (inputs == nullptr || outputs == nullptr)
    {
        // An unexpected shape is not reported as an error: the host gets silence and is told to
        // continue.
        silence (data->audio_outputs, data->audio_outputs_count, frames);
        return CLAP_PROCESS_CONTINUE;
    }

    binding->processor->processChannels (inputs, outputs, (int) frames);
    // The host may hand over a mask with bits set from earlier use, which would misdescribe the
    // new samples.
    data->audio_outputs[0].constant_mask = 0;
    return CLAP_PROCESS_CONTINUE;
}

//==============================================================================
const void* ClapBinding::getExtension (const clap_plugin* p, const char* id) noexcept
{
    // The tables are static because the host keeps the pointers it gets. All instances share them,
    // and the record passed to each call tells which instance is meant.
    static const clap_plugin_audio_ports audioPorts{ audioPortCount, audioPortInfo };
    static const clap_plugin_latency latencyExtension{ latency };
    static const clap_plugin_state stateExtension{ saveState, loadState };
    static const clap_plugin_timer_support timerExtension{ timerFired };
    static const clap_plugin_preset_load presetLoadExtension{ loadPreset };

    if (bindingOf (p) == nullptr || id == nullptr)
        return nullptr;

    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)
        return &audioPorts;

    if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)
        return &latencyExtension;

    if (std::strcmp (id, CLAP_EXT_STATE) == 0)
        return &stateExtension;

    // Both ids get the same table, so hosts that know only the compatibility id can load presets
    // too.
    if (std::strcmp (id, CLAP_EXT_PRESET_LOAD) == 0 || std::strcmp (id, CLAP_EXT_PRESET_LOAD_COMPAT) == 0)
        return &presetLoadExtension;

    if (std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &guiExtension();

    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerExtension;

#if !defined(_WIN32)
    static const clap_plugin_posix_fd_support fdExtension{ fdReady };

    if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &fdExtension;
#endif

    // Null is how a CLAP plug-in says that it lacks an extension.
    return nullptr;
}

// The ports are the processor's buses: one stereo input and one stereo output, which may share
// their buffers.
uint32_t ClapBinding::audioPortCount (const clap_plugin* p, bool isInput) noexcept
{
    const auto* const binding = bindingOf (p);
    return binding != nullptr ? (uint32_t) binding->processor->getBusCount (isInput) : 0;
}

bool ClapBinding::audioPortInfo (const clap_plugin* p,
                                 uint32_t index,
                                 bool isInput,
                                 clap_audio_port_info* info) noexcept
{
    try
    {
        const auto* const binding = bindingOf (p);

        // Only the first port of each direction is described; index 1 gets false.
        if (binding == nullptr || info == nullptr || index != 0)
            return false;

        const auto* const bus = binding->processor->getBus (isInput, 0);

        if (bus == nullptr)
            return false;

        *info = {};
        // The record was cleared just above, so a field not set here reads as zero.
        info->id = isInput ? inputPortId : outputPortId;
        copyName (info->name, bus->getName());
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        // The count comes from the bus while the type below is fixed as stereo. The two agree
        // because the processor is configured with numChannels each way.
        info->channel_count = (uint32_t) bus->getNumberOfChannels();
        info->port_type = CLAP_PORT_STEREO;
        // Names the port of the other direction: input 0 gives 1 and output 1 gives 0. This lets
        // the host pass one buffer for both, so the processing must cope with input and output
        // sharing memory.
        info->in_place_pair = isInput ? outputPortId : inputPortId;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

uint32_t ClapBinding::latency (const clap_plugin* p) noexcept
{
    const auto* const binding = bindingOf (p);
    // A negative latency is raised to 0 first; cast directly, -1 would become 4294967295.
    return binding != nullptr ? (uint32_t) juce::jmax (0, binding->processor->getLatencySamples()) : 0;
}

bool ClapBinding::saveState (const clap_plugin* p, const clap_ostream* stream) noexcept
{
    try
    {
        const auto* const binding = bindingOf (p);
        // The stream's function pointer is checked here, so the state code can call write without
        // testing it. loadState does the same for read.
        return binding != nullptr && stream != nullptr && stream->write != nullptr
               && binding->state.save (*stream);
    }
    catch (...)
    {
        return false;
    }
}

bool ClapBinding::loadState (const clap_plugin* p, const clap_istream* stream) noexcept
{
    try
    {
        auto* const binding = bindingOf (p);
        return binding != nullptr && stream != nullptr && stream->read != nullptr
               && binding->state.load (*stream);
    }
    catch (...)
    {
        return false;
    }
}

bool ClapBinding::loadPreset (const clap_plugin* p,
                              uint32_t locationKind,
                              const char* location,
                              const char* loadKey) noexcept
{
    try
    {
        auto* const binding = bindingOf (p);
        // Location and key are passed on as they come, and may be null: CLAP gives no location for
        // presets that live inside the plug-in.
        return binding != nullptr && binding->presetLoad.fromLocation (locationKind, location, loadKey);
    }
    catch (...)
    {
        return false;
    }
}

void ClapBinding::timerFired (const clap_plugin* p, clap_id timer) noexcept
{
    // The false only sets withGui's result type to bool, which is why the lambda returns true. The
    // result is dropped, as the host's callback returns nothing.
    withGui (p,
             false,
             [timer] (ClapGui& g)
             {
                 g.onTimer (timer);
                 return true;
             });
}

#if !defined(_WIN32)
// The descriptors are JUCE's, which only read; the flags tell nothing more.
void ClapBinding::fdReady (const clap_plugin* p, int fd, clap_posix_fd_flags_t) noexcept
{
    withGui (p,
             false,
             [fd] (ClapGui& g)
             {
                 g.onFd (fd);
                 return true;
             });
}
#endif

//==============================================================================
// The editor has its one fixed size at each scale: the host cannot resize it, and nothing floats.
const clap_plugin_gui& ClapBinding::guiExtension() noexcept
{
    // The entries follow the order of clap_plugin_gui's fields. None of the lambdas captures
    // anything, which lets them convert to C function pointers; the instance comes from the
    // record.
    static const clap_plugin_gui extension{
        [] (const clap_plugin* p, const char* api, bool isFloating) noexcept
        { return bindingOf (p) != nullptr && ClapGui::isApiSupported (api, isFloating); },
        [] (const clap_plugin* p, const char** api, bool* isFloating) noexcept
        {
            // Both outputs are checked before either is written, so a refused call leaves them
            // alone.
            if (bindingOf (p) == nullptr || api == nullptr || isFloating == nullptr)
                return false;

            *api = ClapGui::preferredApi();
            *isFloating = false;
            return true;
        },
        [] (const clap_plugin* p, const char* api, bool isFloating) noexcept
        { return withGui (p, false, [=] (ClapGui& g) { return g.create (api, isFloating); }); },
        [] (const clap_plugin* p) noexcept
        {
            withGui (p,
                     false,
                     [] (ClapGui& g)
                     {
                         g.destroy();
                         return true;
                     });
        },
        [] (const clap_plugin* p, double scale) noexcept
        { return withGui (p, false, [=] (ClapGui& g) { return g.setScale (scale); }); },
        [] (const clap_plugin* p, uint32_t* width, uint32_t* height) noexcept
        {
            // The lambda copies the pointers, but getSize takes references to the host's own
            // variables, so it writes them directly. They stay untouched while no editor exists.
            return width != nullptr && height != nullptr
                   && withGui (p, false, [=] (ClapGui& g) { return g.getSize (*width, *height); });
        },
        [] (const clap_plugin*) noexcept { return false; },
        // Hints that say so, rather than none: some hosts take no hints for a fault of the plug-in's.
        [] (const clap_plugin* p, clap_gui_resize_hints* hints) noexcept
        {
            if (bindingOf (p) == nullptr || hints == nullptr)
                return false;

            *hints = {};
            return true;
        },
        [] (const clap_plugin*, uint32_t*, uint32_t*) noexcept { return false; },
        [] (const clap_plugin* p, uint32_t width, uint32_t height) noexcept
        {
            return withGui (p,
                            false,
                            [=] (ClapGui& g)
                            {
                                uint32_t w = 0, h = 0;
                                // Only the size the editor already has is accepted. With the
                                // editor at 324 x 140, a request for 324 x 140 gets true and 400 x
                                // 140 gets false; before create, every size gets false.
                                return g.getSize (w, h) && w == width && h == height;
                            });
        },
        [] (const clap_plugin* p, const clap_window* window) noexcept {
            return window != nullptr
                   && withGui (p, false, [=] (ClapGui& g) { return g.setParent (*window); });
        },
        [] (const clap_plugin*, const clap_window*) noexcept { return false; },
        [] (const clap_plugin*, const char*) noexcept {},
        [] (const clap_plugin* p) noexcept
        { return withGui (p, false, [] (ClapGui& g) { return g.setVisible (true); }); },
        [] (const clap_plugin* p) noexcept
        { return withGui (p, false, [] (ClapGui& g) { return g.setVisible (false); }); },
    };
    return extension;
}
