#pragma once

#include "VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class BrindleAudioProcessor;
class VstEditorHolder;

/** One plug-in instance as a VST 2.4 host sees it: the AEffect record, its dispatcher and its
    process calls, bound to one BrindleAudioProcessor.

    The first instance starts JUCE's GUI services unless they are running already; closing the
    last instance shuts down what it started. Instances may be created and closed on any threads.
    The thread that sends the editor requests is made JUCE's message thread on each of them.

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
    intptr_t dispatchIdentity (int32_t opcode, void* ptr) const;
    intptr_t dispatchEditor (int32_t opcode, void* ptr);
    intptr_t getChunk (bool program, void** data);
    intptr_t setChunk (bool program, const void* data, intptr_t size);
    intptr_t getPinProperties (bool isInput, int32_t index, void* ptr) const;
    intptr_t setSpeakerArrangement (intptr_t input, void* output) const;
    intptr_t getSpeakerArrangement (intptr_t input, void* output);
    static intptr_t canDo (const char* query);

    void processReplacing (float** inputs, float** outputs, int32_t sampleFrames) noexcept;
    bool resumeIfSuspended() noexcept;
    void resume();
    void suspend();

    intptr_t getEditorRect (void* ptr);
    std::unique_ptr<VstEditorHolder> makeEditor();
    void destroyEditor();

    vst::AEffect effect{};
    vst::HostCallback hostCallback;
    std::unique_ptr<BrindleAudioProcessor> processor;
    std::unique_ptr<VstEditorHolder> editorHolder;
    vst::ERect editorRect{};
    vst::VstSpeakerArrangement inputArrangement{}, outputArrangement{};
    juce::MemoryBlock chunkMemory;

    // The host sets these on its dispatcher thread while processReplacing may resume on the audio
    // thread; resume and suspend run under the processor's callback lock, as processing does.
    std::atomic<double> sampleRate{ 44100.0 };
    std::atomic<int> blockSize{ 1024 };
    std::atomic<bool> isProcessing{ false };
    std::atomic<bool> isShuttingDown{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VstBinding)
};
