#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

/** Stereo WAV files for the tests of other programs: a signal whose channels differ, written
    and read back through JUCE. */
namespace StereoWav
{
    /** A 440 Hz sine at half scale on the left, 1000 Hz at a quarter on the right. */
    inline juce::AudioBuffer<float> signal (int frames, double sampleRate)
    {
        juce::AudioBuffer<float> audio (2, frames);

        for (int i = 0; i < frames; ++i)
        {
            const auto t = juce::MathConstants<double>::twoPi * i / sampleRate;
            audio.setSample (0, i, (float) (0.5 * std::sin (440.0 * t)));
            audio.setSample (1, i, (float) (0.25 * std::sin (1000.0 * t)));
        }

        return audio;
    }

    inline bool
        write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
    {
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat()
                .createWriterFor (file.createOutputStream().release(), sampleRate, 2, bits, {}, 0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    /** The file's samples; no channels when it cannot be read. */
    inline juce::AudioBuffer<float> read (const juce::File& file)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
        juce::AudioBuffer<float> audio;

        if (reader != nullptr)
        {
            audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
            reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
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
