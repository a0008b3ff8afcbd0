/*
 * Writes a stereo float WAV file with a different sine on each channel, generated in fixed-size
 * blocks so that memory use does not grow with the length.
 */
#include "TestSignal.h"

#include "WavFiles.h"

namespace
{
    void fillSine (
        float* samples, int numSamples, juce::int64 start, double frequency, float level, double rate)
    {
        const auto step = juce::MathConstants<double>::twoPi * frequency / rate;

        // The phase comes from the absolute frame number and not from a running sum, so blocks
        // join without a jump and rounding errors do not add up.
        for (int i = 0; i < numSamples; ++i)
            samples[i] = level * (float) std::sin (step * (double) (start + i));
    }
} // namespace

void TestSignal::write (const juce::File& file, double seconds, double sampleRate)
{
    WavFiles::writeFloat (
        file,
        sampleRate,
        2,
        [seconds, sampleRate] (juce::AudioFormatWriter& writer)
        {
            constexpr int blockSize = 4096;
            // Rounded to the nearest frame: 0.5 s at 44100 Hz is 22050 frames, written as five
            // full blocks and one of 1570.
            const auto length = (juce::int64) std::llround (seconds * sampleRate);
            juce::AudioBuffer<float> block (2, blockSize);

            for (juce::int64 start = 0; start < length; start += blockSize)
            {
                const auto n = (int) juce::jmin ((juce::int64) blockSize, length - start);
                fillSine (block.getWritePointer (0), n, start, leftFrequency, leftLevel, sampleRate);
                fillSine (block.getWritePointer (1), n, start, rightFrequency, rightLevel, sampleRate);

                if (!writer.writeFromAudioSampleBuffer (block, 0, n))
                    juce::ConsoleApplication::fail ("cannot write the test signal");
            }
        });
}
