/*
 * Trades the processor's state with a VST2 host as raw bytes, keeping the last ones handed out in
 * chunkMemory because the host receives only a pointer to them.
 */
#include "VstStateChunk.h"

#include <limits>

VstStateChunk::VstStateChunk (juce::AudioProcessor& p) noexcept
    : processor (p)
{
}

intptr_t VstStateChunk::get (bool program, void** data)
{
    if (data == nullptr)
        return 0;

    juce::MemoryBlock block;

    if (program)
        processor.getCurrentProgramStateInformation (block);
    else
        processor.getStateInformation (block);

    chunkMemory = std::move (block);
    *data = chunkMemory.getData();
    return (intptr_t) chunkMemory.getSize();
}

intptr_t VstStateChunk::set (bool program, const void* data, intptr_t size)
{
    if (size <= 0 || data == nullptr)
        return 0;

    // JUCE takes the size as an int, so a larger one is capped at that type's maximum instead of
    // wrapping.
    const auto sizeInBytes = (int) juce::jmin (size, (intptr_t) std::numeric_limits<int>::max());

    if (program)
        processor.setCurrentProgramStateInformation (data, sizeInBytes);
    else
        processor.setStateInformation (data, sizeInBytes);

    return 0;
}
