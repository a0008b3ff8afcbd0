#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** WAV input and 32-bit float WAV output for the command-line host. Failures end the command
    with a one-line message.
*/
struct WavFiles
{
    static std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file);

    /** Writes the file through a temporary file that replaces it only once writing is done, so
        that a failed command leaves no half-written output.
    */
    static void writeFloat (const juce::File& file,
                            double sampleRate,
                            int numChannels,
                            const std::function<void (juce::AudioFormatWriter&)>& writeSamples);
};
