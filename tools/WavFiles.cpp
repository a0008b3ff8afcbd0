/*
 * Opens WAV files for reading, and writes float WAV files through a temporary file with samples
 * supplied by the caller's function.
 */
#include "WavFiles.h"

std::unique_ptr<juce::AudioFormatReader> WavFiles::openReader (const juce::File& file)
{
    if (!file.existsAsFile())
        juce::ConsoleApplication::fail ("cannot find the audio file " + file.getFullPathName());

    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        juce::ConsoleApplication::fail ("cannot read " + file.getFullPathName() + ": not a WAV file");

    return reader;
}

void WavFiles::writeFloat (const juce::File& file,
                           double sampleRate,
                           int numChannels,
                           const std::function<void (juce::AudioFormatWriter&)>& writeSamples)
{
    const auto failWith = [&file] (const juce::String& reason)
    { juce::ConsoleApplication::fail ("cannot write " + file.getFullPathName() + ": " + reason); };

    // Lies beside the target until the final replacement. It is declared before stream and writer
    // and so destroyed after them: when fail() throws, the file is closed first and then deleted.
    const juce::TemporaryFile temporary (file);
    auto stream = temporary.getFile().createOutputStream();

    if (stream == nullptr)
        failWith ("cannot create a file in " + file.getParentDirectory().getFullPathName());

    // Passed as a plain pointer because createWriterFor takes the stream over only on success; if
    // it returns null, stream still owns it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat()
            .createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, 32, {}, 0));

    if (writer == nullptr)
        failWith ("no WAV file of " + juce::String (numChannels) + " channels at " + juce::String (sampleRate)
                  + " Hz");

    stream.release(); // the writer owns it now
    writeSamples (*writer);

    if (!writer->flush())
        failWith ("the disk refused the data");

    // Destroying the writer closes the file, which has to happen before it can replace the target.
    writer.reset();

    if (!temporary.overwriteTargetFileWithTemporary())
        failWith ("cannot replace the file");
}
