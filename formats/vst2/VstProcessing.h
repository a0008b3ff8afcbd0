#pragma once

#include "VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class BrindleAudioProcessor;

/** The audio side of one instance: the rate and block size the host sets, resume and suspend, and
    processReplacing, which resumes a processor that the host left suspended.

    The host sets the rate and size on its dispatcher thread while processReplacing may resume on
    the audio thread; resume and suspend run under the processor's callback lock, as processing does.
*/
class VstProcessing
{
public:
    /** The record is the one the host knows the instance by, for the pin requests of a resume. */
    VstProcessing (vst::AEffect& effect, vst::HostCallback host, BrindleAudioProcessor& processor) noexcept;

    void setSampleRate (float rate) noexcept;

    /** Sizes below one are ignored. */
    void setBlockSize (intptr_t size) noexcept;

    /** effSetProcessPrecision: single precision only, and only while suspended. */
    bool acceptsPrecision (intptr_t precision) const noexcept;

    void resume();
    void suspend();

    /** Processes the block, or silences every output there is if a channel is missing or the
        processor cannot be resumed.
    */
    void processReplacing (float** inputs, float** outputs, int32_t sampleFrames) noexcept;

private:
    // What a resume takes until the host sets a rate, and instead of a rate that is not above 0.
    static constexpr double defaultSampleRate = 44100.0;

    bool resumeIfSuspended() noexcept;

    vst::AEffect& effect;
    vst::HostCallback hostCallback;
    BrindleAudioProcessor& processor;

    std::atomic<double> sampleRate{ defaultSampleRate };
    std::atomic<int> blockSize{ 1024 };
    std::atomic<bool> isProcessing{ false };

    JUCE_DECLARE_NON_COPYABLE (VstProcessing)
};
