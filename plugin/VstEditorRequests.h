#pragma once

#include "VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class EditorHolder;

/** The editor requests of one instance: effEditGetRect, effEditOpen, effEditClose and effEditIdle.

    The thread that sends them is made JUCE's message thread on each of them. effEditOpen answers 1
    only once the editor is embedded in the host's window; if it cannot be, no editor is kept.
*/
class VstEditorRequests
{
public:
    explicit VstEditorRequests (juce::AudioProcessor& processor) noexcept;

    /** Deletes the open editor, if there is one. */
    ~VstEditorRequests();

    intptr_t dispatch (int32_t opcode, void* ptr);

private:
    intptr_t getRect (void* ptr);
    intptr_t open (void* hostWindow);

    juce::AudioProcessor& processor;
    std::unique_ptr<EditorHolder> holder;
    vst::ERect rect{};

    JUCE_DECLARE_NON_COPYABLE (VstEditorRequests)
};
