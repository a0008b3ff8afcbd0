/*
 * Describes a WAV file as text: its format, the peak and RMS of each channel, and the sample
 * values of its first frames. describe() passes one reader first to measure(), which walks the
 * whole file in blocks, and then to firstFrames(), which starts again at frame 0. Both read by
 * absolute position, so neither depends on where the other stopped.
 */
#include "WavSummary.h"

#include "WavFiles.h"

#include <vector>

namespace
{
    // Six decimals, padded to ten characters so that columns line up: 0.5 becomes two spaces and
    // 0.500000. A longer number is not cut.
    juce::String number (double value) { return juce::String (value, 6).paddedLeft (' ', 10); }

    // Both vectors have one entry per channel. Squares are kept as sums because the RMS values of
    // blocks of different lengths cannot simply be averaged.
    struct ChannelLevels
    {
        std::vector<float> peaks;
        std::vector<double> sumsOfSquares;
    };

    ChannelLevels measure (juce::AudioFormatReader& reader)
    {
        constexpr int blockSize = 4096;
        const auto numChannels = (int) reader.numChannels;
        juce::AudioBuffer<float> block (numChannels, blockSize);
        ChannelLevels levels{ std::vector<float> ((size_t) numChannels),
                              std::vector<double> ((size_t) numChannels) };

        for (juce::int64 start = 0; start < reader.lengthInSamples; start += blockSize)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockSize, reader.lengthInSamples - start);
            reader.read (&block, 0, n, start, true, true);

            for (int c = 0; c < numChannels; ++c)
            {
                const auto rms = (double) block.getRMSLevel (c, 0, n);
                levels.peaks[(size_t) c] =
                    juce::jmax (levels.peaks[(size_t) c], block.getMagnitude (c, 0, n));
                // Turns the block's RMS back into its sum of squares: 4096 frames at an RMS of 0.5
                // add 1024.
                levels.sumsOfSquares[(size_t) c] += rms * rms * n;
            }
        }

        return levels;
    }

    juce::String firstFrames (juce::AudioFormatReader& reader)
    {
        const auto n = (int) juce::jmin ((juce::int64) WavSummary::numFramesShown, reader.lengthInSamples);
        // An empty file still gets a buffer of one frame, while n stays 0 and no frame is printed.
        juce::AudioBuffer<float> frames ((int) reader.numChannels, juce::jmax (1, n));
        reader.read (&frames, 0, n, 0, true, true);
        juce::String text;

        for (int i = 0; i < n; ++i)
        {
            text << "  frame " << i << ":";

            for (int c = 0; c < frames.getNumChannels(); ++c)
                text << number (frames.getSample (c, i));

            text << "\n";
        }

        return text;
    }
} // namespace

juce::String WavSummary::describe (const juce::File& file)
{
    const auto reader = WavFiles::openReader (file);
    const auto levels = measure (*reader);
    // At least 1, so an empty file shows an RMS of 0 and not the result of 0 / 0.
    const auto length = juce::jmax ((juce::int64) 1, reader->lengthInSamples);
    juce::String text;

    text << file.getFileName() << ": " << (int) reader->numChannels << " channel(s), " << reader->sampleRate
         << " Hz, " << reader->lengthInSamples << " frames, " << (int) reader->bitsPerSample << "-bit "
         << (reader->usesFloatingPointData ? "float" : "integer") << "\n";

    // Channels are numbered from 1, the frames further down from 0. A long sine at half scale
    // shows a peak near 0.5 and an RMS near 0.353553.
    for (size_t c = 0; c < levels.peaks.size(); ++c)
        text << "  channel " << (int) c + 1 << ": peak" << number (levels.peaks[c]) << "   RMS"
             << number (std::sqrt (levels.sumsOfSquares[c] / (double) length)) << "\n";

    return text + firstFrames (*reader);
}
