#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

/** WAV files as the tests write and read them, through JUCE. */
namespace WavFile
{
    struct Contents
    {
        juce::AudioBuffer<float> audio;
        double sampleRate = 0;
        unsigned int bitsPerSample = 0;
        bool isFloat = false;
    };

    /** Replaces the file with the samples, in as many channels as the buffer has; false if JUCE
        could not write them. */
    inline bool
        write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits)
    {
        // JUCE's file streams append to a file that is there.
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(),
                                                    sampleRate,
                                                    (unsigned int) audio.getNumChannels(),
                                                    bits,
                                                    {},
                                                    0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    /** The file's samples and format; no channels when it cannot be read. */
    inline Contents read (const juce::File& file)
    {
        // JUCE's WAV reader reads from the stream it is given before it checks it.
        auto stream = file.createInputStream();

        if (stream == nullptr)
            return {};

        std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (stream.release(), true));

        if (reader == nullptr)
            return {};

        Contents contents{ juce::AudioBuffer<float> ((int) reader->numChannels,
                                                     (int) reader->lengthInSamples),
                           reader->sampleRate,
                           reader->bitsPerSample,
                           reader->usesFloatingPointData };
        reader->read (&contents.audio, 0, contents.audio.getNumSamples(), 0, true, true);
        return contents;
    }

    /** One channel's samples, for comparing channels whole. */
    inline std::vector<float> channel (const juce::AudioBuffer<float>& audio, int c)
    {
        const auto* const samples = audio.getReadPointer (c);
        return { samples, samples + audio.getNumSamples() };
    }
} // namespace WavFile
