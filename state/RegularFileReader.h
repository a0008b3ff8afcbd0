#pragma once

#include <juce_core/juce_core.h>

/** Reads a small file that anyone may have put where the program looks (a preset folder, the
    module's folder) without ever waiting on it: only a regular file is read, and it is opened so
    that a FIFO or a device swapped in at the last moment cannot block.
*/
class RegularFileReader
{
public:
    enum class Outcome
    {
        read,
        missing,
        notARegularFile,
        tooLarge,
        failed
    };

    struct Result
    {
        Outcome outcome = Outcome::failed;
        juce::MemoryBlock bytes;
        juce::String systemError; // for failed
    };

    /** The whole file if it is a regular file of at most maxSize bytes. */
    static Result read (const juce::File& file, size_t maxSize);
};
