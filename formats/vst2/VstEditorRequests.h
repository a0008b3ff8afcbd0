#pragma once

#include "VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

class EditorHolder;

/** The editor requests of one instance: effEditGetRect, effEditOpen, effEditClose and effEditIdle,
    and the host's scale factor.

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

    /** The host's factor for the editor, open or next opened, and so for the rectangle that
        effEditGetRect reports; 1 if taken, 0 if it is no sensible factor.
    */
    intptr_t setHostScale (float factor);

private:
    intptr_t getRect (void* ptr);
    intptr_t open (void* hostWindow);

    juce::AudioProcessor& processor;
    std::unique_ptr<EditorHolder> holder;
    std::optional<float> hostScale;
    vst::ERect rect{};

    JUCE_DECLARE_NON_COPYABLE (VstEditorRequests)
};
