#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** A WAV file in a few lines: its format, each channel's peak and RMS level, and its first frames. */
struct WavSummary
{
    static constexpr int numFramesShown = 4;

    static juce::String describe (const juce::File& file);
};
