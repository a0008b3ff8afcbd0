#include "core/BrindleAudioProcessor.h"
#include "tests/StateBlobBytes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as a state chunk: as they are when the first byte is even, else the rest as the text
// of a well-formed blob, so that most inputs reach the XML. A state that was read must write
// out again unchanged after a second round trip.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static BrindleAudioProcessor processor;

    if (size > 0 && (data[0] & 1) != 0)
    {
        const auto blob = StateBlobBytes::of (std::string (data + 1, data + size));
        processor.setStateInformation (blob.data(), (int) blob.size());
    }
    else
    {
        processor.setStateInformation (data, (int) size);
    }

    juce::MemoryBlock first, second;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), (int) first.getSize());
    processor.getStateInformation (second);

    if (first != second)
        std::abort();

    return 0;
}
