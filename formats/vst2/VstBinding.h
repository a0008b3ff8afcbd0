#pragma once

#include "VstEditorRequests.h"
#include "VstInterface.h"
#include "VstProcessing.h"
#include "VstSpeakerLayout.h"
#include "VstStateChunk.h"

#include <atomic>
#include <memory>

class BrindleAudioProcessor;

/** One plug-in instance as a VST 2.4 host sees it: the AEffect record, its dispatcher and its
    process calls, bound to one BrindleAudioProcessor. The dispatcher hands each request to the
    part of the instance it concerns.

    The first instance starts JUCE's GUI services unless they are running already; closing the
    last instance shuts down what it started. Instances may be created and closed on any threads.

    Every call from the host catches whatever is thrown inside and answers 0, leaving the outputs
    silent.
*/
class VstBinding
{
public:
    using ProcessorFactory = std::unique_ptr<BrindleAudioProcessor> (*)();

    /** The entry function's work: a new instance's record, or null if none could be made. */
    static vst::AEffect* createInstance (vst::HostCallback host,
                                         ProcessorFactory makeProcessor = makeBrindleProcessor) noexcept;

    static std::unique_ptr<BrindleAudioProcessor> makeBrindleProcessor();

    ~VstBinding();

private:
    VstBinding (vst::HostCallback host, std::unique_ptr<BrindleAudioProcessor> processor);

    static VstBinding* bindingOf (vst::AEffect* effect) noexcept;
    static intptr_t BRINDLE_VST_CALLBACK dispatcherCallback (
        vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept;
    static void BRINDLE_VST_CALLBACK processReplacingCallback (vst::AEffect*,
                                                               float** inputs,
                                                               float** outputs,
                                                               int32_t sampleFrames) noexcept;
    static void BRINDLE_VST_CALLBACK processCallback (vst::AEffect*, float**, float**, int32_t) noexcept;
    static void BRINDLE_VST_CALLBACK processDoubleReplacingCallback (vst::AEffect*,
                                                                     double**,
                                                                     double**,
                                                                     int32_t) noexcept;
    static void BRINDLE_VST_CALLBACK setParameterCallback (vst::AEffect*, int32_t, float) noexcept;
    static float BRINDLE_VST_CALLBACK getParameterCallback (vst::AEffect*, int32_t) noexcept;

    intptr_t dispatch (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    void setMainsOn (bool on);

    vst::AEffect effect{};
    std::atomic<bool> isShuttingDown{ false };
    // Before the parts that use it, so that it goes last, and the editor first.
    std::unique_ptr<BrindleAudioProcessor> processor;
    VstSpeakerLayout speakers;
    VstProcessing processing;
    VstStateChunk chunk;
    VstEditorRequests editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VstBinding)
};
