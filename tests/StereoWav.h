#pragma once

#include "tools/TestSignal.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** The stereo signal of the tests of other programs, whose channels differ, and how far what
    came back is from the matrix applied to it. */
namespace StereoWav
{
    /** The command-line host's test signal: a sine on each side, of a frequency and level each
        of its own. */
    inline juce::AudioBuffer<float> signal (int frames, double sampleRate)
    {
        juce::AudioBuffer<float> audio (2, frames);

        for (int i = 0; i < frames; ++i)
        {
            const auto t = juce::MathConstants<double>::twoPi * i / sampleRate;
            audio.setSample (0, i, TestSignal::leftLevel * (float) std::sin (TestSignal::leftFrequency * t));
            audio.setSample (1,
                             i,
                             TestSignal::rightLevel * (float) std::sin (TestSignal::rightFrequency * t));
        }

        return audio;
    }

    /** The largest difference of output channel o from m[o][0] * left + m[o][1] * right of the
        input, over the frames both have; infinite if either is not stereo or they differ in
        length. */
    inline double largestError (const juce::AudioBuffer<float>& input,
                                const juce::AudioBuffer<float>& output,
                                const double (&m)[2][2])
    {
        if (input.getNumChannels() != 2 || output.getNumChannels() != 2
            || input.getNumSamples() != output.getNumSamples() || input.getNumSamples() == 0)
            return HUGE_VAL;

        double error = 0.0;

        for (int o = 0; o < 2; ++o)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto expected = m[o][0] * input.getSample (0, i) + m[o][1] * input.getSample (1, i);
                error = std::max (error, std::abs (output.getSample (o, i) - expected));
            }

        return error;
    }
} // namespace StereoWav
