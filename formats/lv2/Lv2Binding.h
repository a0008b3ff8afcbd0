#pragma once

#include "Lv2State.h"

#include <lv2/core/lv2.h>

#include <array>
#include <memory>

class BrindleAudioProcessor;

/** One plug-in instance as an LV2 host sees it: four audio ports and the state interface, bound
    to one BrindleAudioProcessor. It needs nothing from the host; the state needs the URID map.

    The first instance starts JUCE's GUI services unless they are running already, and the last
    one to go shuts down what it started, as with the VST2 binding; hosts may make and free
    instances on any threads. Every call from the host catches whatever is thrown inside.
*/
class Lv2Binding
{
public:
    /** The ports in the order of dsp.ttl; hosts keep the indices in their projects. */
    enum Port : uint32_t
    {
        audioIn1,
        audioIn2,
        audioOut1,
        audioOut2,
        numPorts
    };

    static const LV2_Descriptor& descriptor() noexcept;

    /** The processor of an instance of this binary, as instance-access gives it to the UI. */
    static BrindleAudioProcessor* processorOf (LV2_Handle instance) noexcept;

    ~Lv2Binding();

private:
    Lv2Binding (double sampleRate, const LV2_URID_Map* map);

    static LV2_Handle instantiate (const LV2_Descriptor*,
                                   double sampleRate,
                                   const char* bundlePath,
                                   const LV2_Feature* const* features) noexcept;
    static void connectPort (LV2_Handle, uint32_t port, void* data) noexcept;
    static void run (LV2_Handle, uint32_t numFrames) noexcept;
    static void cleanup (LV2_Handle) noexcept;
    static const void* extensionData (const char* uri) noexcept;
    static LV2_State_Status save (LV2_Handle,
                                  LV2_State_Store_Function,
                                  LV2_State_Handle,
                                  uint32_t flags,
                                  const LV2_Feature* const*) noexcept;
    static LV2_State_Status restore (LV2_Handle,
                                     LV2_State_Retrieve_Function,
                                     LV2_State_Handle,
                                     uint32_t flags,
                                     const LV2_Feature* const*) noexcept;

    static constexpr int numChannels = 2;

    // Before the state, which refers to it.
    std::unique_ptr<BrindleAudioProcessor> processor;
    Lv2State state;
    std::array<float*, numPorts> ports{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2Binding)
};
