/*
 * Runs the processor for the host's audio calls and switches it between suspended and processing.
 * Rate and block size are only remembered when the host sends them; resume() applies them. The
 * processor's callback lock keeps resume, suspend and audio blocks apart. A block that arrives
 * while suspended resumes first, and one that cannot be processed comes out silent.
 */
#include "VstProcessing.h"

#include "VstSpeakerLayout.h"
#include "core/BrindleAudioProcessor.h"

#include <limits>

namespace
{
    using namespace vst;

    constexpr int numChannels = VstSpeakerLayout::numChannels;

    // Clears what it can: a missing channel is skipped and the others are still silenced.
    void clearOutputs (float* const* outputs, int32_t sampleFrames) noexcept
    {
        if (outputs == nullptr || sampleFrames <= 0)
            return;

        for (int ch = 0; ch < numChannels; ++ch)
            if (outputs[ch] != nullptr)
                juce::FloatVectorOperations::clear (outputs[ch], (int) sampleFrames);
    }

    bool hasEveryChannel (const float* const* channels) noexcept
    {
        return channels != nullptr && channels[0] != nullptr && channels[1] != nullptr;
    }
} // namespace

VstProcessing::VstProcessing (vst::AEffect& e, vst::HostCallback host, BrindleAudioProcessor& p) noexcept
    : effect (e)
    , hostCallback (host)
    , processor (p)
{
}

void VstProcessing::setSampleRate (float rate) noexcept { sampleRate = (double) rate; }

void VstProcessing::setBlockSize (intptr_t size) noexcept
{
    // Sizes below 1 are ignored and the last good one stays. Larger ones are capped before the
    // cast, so 5000000000 becomes 2147483647 instead of wrapping.
    if (size >= 1)
        blockSize = (int) juce::jmin (size, (intptr_t) std::numeric_limits<int>::max());
}

bool VstProcessing::acceptsPrecision (intptr_t precision) const noexcept
{
    return !isProcessing && precision == kVstProcessPrecision32;
}

void VstProcessing::resume()
{
    // Asks about each input (value 0) and output (value 1); the answers are not used.
    for (int pin = 0; pin < numChannels; ++pin)
    {
        hostCallback (&effect, audioMasterPinConnected, pin, 0, nullptr, 0.0f);
        hostCallback (&effect, audioMasterPinConnected, pin, 1, nullptr, 0.0f);
    }

    // Recursive: processReplacing resumes while it holds the lock already.
    const juce::ScopedLock lock (processor.getCallbackLock());
    // Read once, so that the test and the use below see the same value.
    const double lastRate = sampleRate;
    const auto rate = lastRate > 0.0 ? lastRate : defaultSampleRate;
    const int size = blockSize;

    processor.setPlayConfigDetails (numChannels, numChannels, rate, size);
    processor.prepareToPlay (rate, size);
    // Set last: if preparing a suspended processor throws, it still counts as suspended and the
    // next block tries again.
    isProcessing = true;
}

void VstProcessing::suspend()
{
    const juce::ScopedLock lock (processor.getCallbackLock());
    processor.releaseResources();
    isProcessing = false;
}

// Covers hosts that send audio without switching the mains on. The exception stops here, because
// the caller is noexcept.
bool VstProcessing::resumeIfSuspended() noexcept
{
    try
    {
        if (!isProcessing)
            resume();

        return true;
    }
    catch (...)
    {
        return false;
    }
}

void VstProcessing::processReplacing (float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    // The one lock of the audio path: uncontended unless the host resumes or suspends meanwhile.
    const juce::ScopedLock lock (processor.getCallbackLock());

    if (!resumeIfSuspended() || !hasEveryChannel (inputs) || !hasEveryChannel (outputs))
    {
        clearOutputs (outputs, sampleFrames);
        return;
    }

    // A negative count becomes 0, so -1 processes nothing.
    processor.processChannels (inputs, outputs, juce::jmax (0, (int) sampleFrames));
}
