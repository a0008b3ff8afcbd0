#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** effGetChunk and effSetChunk: the processor's state, or its current program's, as bytes. */
class VstStateChunk
{
public:
    explicit VstStateChunk (juce::AudioProcessor& processor) noexcept;

    /** Points data at the state and answers its size; the bytes stay until the next call. */
    intptr_t get (bool program, void** data);

    /** Hands the bytes to the processor; the answer is always 0. */
    intptr_t set (bool program, const void* data, intptr_t size);

private:
    juce::AudioProcessor& processor;
    juce::MemoryBlock chunkMemory;

    JUCE_DECLARE_NON_COPYABLE (VstStateChunk)
};
