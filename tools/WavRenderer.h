#pragma once

#include "hosts/VstInstance.h"

#include <juce_audio_formats/juce_audio_formats.h>

/** Runs a WAV file through a plug-in instance's processReplacing, block by block, into a
    32-bit float WAV file at the input's sample rate.
*/
class WavRenderer
{
public:
    WavRenderer (const VstInstance& instance, int blockSize);

    /** Ends the command with a one-line message if the input does not fit the plug-in. Shows a
        progress line on the error stream for inputs longer than progressThresholdSeconds.
    */
    void render (const juce::File& input, const juce::File& output) const;

    static constexpr double progressThresholdSeconds = 10.0;

private:
    void checkInput (const juce::AudioFormatReader& reader, const juce::File& input) const;
    void processAll (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer) const;

    const VstInstance& instance;
    const int blockSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavRenderer)
};
