/*
 * Sends a WAV file through a plug-in in blocks and writes what comes out. render() checks the
 * input against the plug-in before it calls writeFloat, so a mismatch leaves the output file
 * untouched; writeFloat then calls back into processAll() with a ready writer. processAll() puts
 * the audio between resume() and suspend(). The output has as many frames as the input, so a tail
 * that rings on after the input's end is not rendered.
 */
#include "WavRenderer.h"

#include "ProgressLine.h"
#include "WavFiles.h"

#include <vector>

// The size must be above zero: it is the length of the buffers and the step of the loop in
// processAll().
WavRenderer::WavRenderer (const VstInstance& i, int size)
    : instance (i)
    , blockSize (size)
{
}

void WavRenderer::render (const juce::File& input, const juce::File& output) const
{
    const auto reader = WavFiles::openReader (input);
    checkInput (*reader, input);

    WavFiles::writeFloat (output,
                          reader->sampleRate,
                          instance.getEffect().numOutputs,
                          [this, &reader] (juce::AudioFormatWriter& writer)
                          { processAll (*reader, writer); });
}

void WavRenderer::checkInput (const juce::AudioFormatReader& reader, const juce::File& input) const
{
    const auto& effect = instance.getEffect();

    // The flag is the plug-in's claim and the pointer is what gets called, so both are required.
    if ((effect.flags & vst::effFlagsCanReplacing) == 0 || effect.processReplacing == nullptr)
        juce::ConsoleApplication::fail ("the plug-in has no processReplacing");

    if (effect.numOutputs <= 0)
        juce::ConsoleApplication::fail ("the plug-in has no outputs");

    // Channels are not mixed or duplicated: a mono file is refused by a plug-in with two inputs.
    // processAll() sizes its input buffer by the plug-in and relies on this match.
    if ((int) reader.numChannels != effect.numInputs)
        juce::ConsoleApplication::fail (input.getFullPathName() + " has " + juce::String (reader.numChannels)
                                        + " channel(s); the plug-in takes "
                                        + juce::String (effect.numInputs));
}

void WavRenderer::processAll (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer) const
{
    const auto& effect = instance.getEffect();
    juce::AudioBuffer<float> in (effect.numInputs, blockSize);
    juce::AudioBuffer<float> out (effect.numOutputs, blockSize);
    const auto length = reader.lengthInSamples;
    // Only inputs above the threshold show progress: at 48000 Hz, those from 480001 frames on.
    ProgressLine progress ("rendering",
                           length,
                           (double) length > progressThresholdSeconds * reader.sampleRate);

    // The interface takes float**; the buffers' channel pointers stay put while they keep their size.
    std::vector<float*> inputs (in.getArrayOfWritePointers(),
                                in.getArrayOfWritePointers() + effect.numInputs);
    // Holds channel pointers and not samples, so what the plug-in writes through them lands in
    // out.
    std::vector<float*> outputs (out.getArrayOfWritePointers(),
                                 out.getArrayOfWritePointers() + effect.numOutputs);

    instance.resume (reader.sampleRate, blockSize);

    for (juce::int64 position = 0; position < length; position += blockSize)
    {
        // The last block may be shorter: 1000 frames at a block size of 512 are processed as 512
        // and 488, so no call exceeds the size announced in resume().
        const auto frames = (int) juce::jmin ((juce::int64) blockSize, length - position);

        if (!reader.read (&in, 0, frames, position, true, true))
            juce::ConsoleApplication::fail ("cannot read the input at frame " + juce::String (position));

        instance.processReplacing (inputs.data(), outputs.data(), frames);

        if (!writer.writeFromAudioSampleBuffer (out, 0, frames))
            juce::ConsoleApplication::fail ("cannot write the output at frame " + juce::String (position));

        progress.update (position + frames);
    }

    instance.suspend();
}
