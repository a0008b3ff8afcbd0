#pragma once

#include <juce_core/juce_core.h>

/** A stereo test signal whose channels are told apart at a glance: a 440 Hz sine at half scale
    on the left and a 1000 Hz sine at quarter scale on the right.
*/
struct TestSignal
{
    static constexpr double leftFrequency = 440.0;
    static constexpr double rightFrequency = 1000.0;
    static constexpr float leftLevel = 0.5f;
    static constexpr float rightLevel = 0.25f;

    /** Writes it as a 32-bit float WAV file. */
    static void write (const juce::File& file, double seconds, double sampleRate);
};
