/*
 * Presents the plug-in to an LV2 host through a C descriptor whose static functions turn the
 * handle back into an Lv2Binding. instantiate builds the object, connectPort notes where the
 * host's buffers are, run processes through them and cleanup deletes the object. Saving and
 * restoring go by way of extensionData to the state member.
 */
#include "Lv2Binding.h"

#include "Lv2Features.h"
#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "embedding/SharedGuiServices.h"

#include <algorithm>
#include <climits>
#include <string_view>

const LV2_Descriptor& Lv2Binding::descriptor() noexcept
{
    // The two nulls stand for activate and deactivate, which LV2 lets a plug-in leave out.
    static const LV2_Descriptor plugin{
        BrindleIdentity::lv2Uri, instantiate, connectPort, nullptr, run, nullptr, cleanup, extensionData
    };
    return plugin;
}

BrindleAudioProcessor* Lv2Binding::processorOf (LV2_Handle instance) noexcept
{
    // A null handle gives null, which the UI takes to mean that there is no instance to open an
    // editor for.
    return instance != nullptr ? static_cast<Lv2Binding*> (instance)->processor.get() : nullptr;
}

Lv2Binding::Lv2Binding (double sampleRate, const LV2_URID_Map* map)
    : processor (std::make_unique<BrindleAudioProcessor>())
    , state (*processor, map)
{
    // No maximum block length is read from the host's features, so 0 is given as the block size.
    processor->setPlayConfigDetails (numChannels, numChannels, sampleRate, 0);
}

// Defined here because the unique_ptr's deleter needs the complete BrindleAudioProcessor, which
// the header only declares.
Lv2Binding::~Lv2Binding() = default;

LV2_Handle Lv2Binding::instantiate (const LV2_Descriptor*,
                                    double sampleRate,
                                    const char*,
                                    const LV2_Feature* const* features) noexcept
{
    try
    {
        // May be null. The instance still processes audio then, and only its state calls report
        // the lack.
        const auto* const map =
            static_cast<const LV2_URID_Map*> (Lv2Features::find (features, LV2_URID__map));

        // Construction is left to makeUser, so that this instance is counted among the users of
        // the GUI services; cleanup must free it with the matching deleteUser, not a plain delete.
        return SharedGuiServices::makeUser ([sampleRate, map] { return new Lv2Binding (sampleRate, map); });
    }
    catch (...)
    {
    }

    return nullptr;
}

void Lv2Binding::cleanup (LV2_Handle instance) noexcept
{
    if (instance == nullptr)
        return;

    try
    {
        SharedGuiServices::deleteUser (static_cast<Lv2Binding*> (instance));
    }
    catch (...)
    {
    }
}

void Lv2Binding::connectPort (LV2_Handle instance, uint32_t port, void* data) noexcept
{
    // Only the pointer is stored, so a host may connect a port again between runs. Indices from
    // numPorts up are ignored, which keeps the write inside the array.
    if (instance != nullptr && port < numPorts)
        static_cast<Lv2Binding*> (instance)->ports[port] = static_cast<float*> (data);
}

// Until the host has connected all four ports there is nothing to read or write.
void Lv2Binding::run (LV2_Handle instance, uint32_t numFrames) noexcept
{
    if (instance == nullptr)
        return;

    const auto& binding = *static_cast<Lv2Binding*> (instance);
    const auto& p = binding.ports;

    if (std::find (p.begin(), p.end(), nullptr) != p.end())
        return;

    // Sorts the pointers from port order into separate input and output arrays, left out as the
    // host connected them.
    const float* const inputs[] = { p[audioIn1], p[audioIn2] };
    float* const outputs[] = { p[audioOut1], p[audioOut2] };
    // The host counts frames in 32 unsigned bits, the processor in an int. A count of
    // 3,000,000,000 would turn negative in the cast, so it is first capped at 2,147,483,647.
    binding.processor->processChannels (inputs, outputs, (int) std::min (numFrames, (uint32_t) INT_MAX));
}

const void* Lv2Binding::extensionData (const char* uri) noexcept
{
    static const LV2_State_Interface stateInterface{ save, restore };
    // Compared by text, as the host's string has its own address. The interface is static, since
    // the host goes on using the pointer.
    return uri != nullptr && std::string_view (uri) == LV2_STATE__interface ? &stateInterface : nullptr;
}

LV2_State_Status Lv2Binding::save (LV2_Handle instance,
                                   LV2_State_Store_Function store,
                                   LV2_State_Handle handle,
                                   uint32_t,
                                   const LV2_Feature* const*) noexcept
{
    try
    {
        if (instance != nullptr && store != nullptr)
            return static_cast<Lv2Binding*> (instance)->state.save (store, handle);
    }
    catch (...)
    {
    }

    // Reached with a null instance or store function, or after an exception, none of which has a
    // status of its own.
    return LV2_STATE_ERR_UNKNOWN;
}

LV2_State_Status Lv2Binding::restore (LV2_Handle instance,
                                      LV2_State_Retrieve_Function retrieve,
                                      LV2_State_Handle handle,
                                      uint32_t,
                                      const LV2_Feature* const*) noexcept
{
    try
    {
        if (instance != nullptr && retrieve != nullptr)
            return static_cast<Lv2Binding*> (instance)->state.restore (retrieve, handle);
    }
    catch (...)
    {
    }

    return LV2_STATE_ERR_UNKNOWN;
}
