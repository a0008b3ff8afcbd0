#pragma once

#include "hosts/Lv2TestHost.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A stereo signal through an LV2 plug-in in blocks of the host's block length, as a host runs
    it. */
inline juce::AudioBuffer<float>
    processedBy (Lv2TestHost& host, const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<float> output (2, input.getNumSamples());

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, input.getNumSamples() - start);
        const float* inputs[] = { input.getReadPointer (0, start), input.getReadPointer (1, start) };
        float* outputs[] = { output.getWritePointer (0, start), output.getWritePointer (1, start) };
        host.process (inputs, outputs, (uint32_t) n);
    }

    return output;
}
