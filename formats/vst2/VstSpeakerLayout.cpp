/*
 * Answers a VST2 host's questions about pins and speaker arrangements for a fixed stereo layout.
 * The constructor fills both records; setArrangement only compares the host's proposal with the
 * channel count and stores nothing, while getArrangement lends out the records themselves.
 */
#include "VstSpeakerLayout.h"

namespace
{
    using namespace vst;

    template <size_t size>
    void copyTruncated (const juce::String& text, char (&destination)[size])
    {
        // The limit counts the terminating null, so an array of 8 takes at most 7 bytes of text.
        text.copyToUTF8 (destination, size);
    }
} // namespace

VstSpeakerLayout::VstSpeakerLayout() noexcept
{
    for (auto* arrangement : { &inputArrangement, &outputArrangement })
    {
        arrangement->type = kSpeakerArrStereo;
        arrangement->numChannels = numChannels;
        arrangement->speakers[0].type = kSpeakerL;
        arrangement->speakers[1].type = kSpeakerR;
    }
}

intptr_t VstSpeakerLayout::getPinProperties (const juce::AudioProcessor& processor,
                                             bool isInput,
                                             int32_t index,
                                             void* ptr)
{
    // Indices 0 and 1 pass; 2 or -1 answers 0 and leaves the host's record untouched.
    if (ptr == nullptr || index < 0 || index >= numChannels)
        return 0;

    // The one place that still needs JUCE's deprecated per-channel answers.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const auto name =
        isInput ? processor.getInputChannelName (index) : processor.getOutputChannelName (index);
    const auto isStereo =
        isInput ? processor.isInputChannelStereoPair (index) : processor.isOutputChannelStereoPair (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    auto& pin = *static_cast<VstPinProperties*> (ptr);
    copyTruncated (name, pin.label);
    copyTruncated (name, pin.shortLabel);
    pin.flags = kVstPinIsActive | (isStereo ? kVstPinIsStereo : 0);
    pin.arrangementType = 0;
    return 1;
}

intptr_t VstSpeakerLayout::setArrangement (intptr_t input, void* output) noexcept
{
    // One of the two pointers arrives in the integer argument, hence the cast. The null checks
    // below must come before the reads of numChannels.
    const auto* const in = reinterpret_cast<const VstSpeakerArrangement*> (input);
    const auto* const out = static_cast<const VstSpeakerArrangement*> (output);

    return in != nullptr && out != nullptr && in->numChannels == numChannels
           && out->numChannels == numChannels;
}

intptr_t VstSpeakerLayout::getArrangement (intptr_t input, void* output) noexcept
{
    auto** const in = reinterpret_cast<VstSpeakerArrangement**> (input);
    auto** const out = static_cast<VstSpeakerArrangement**> (output);

    // Neither pointer is written unless both are there. What they receive points into this object,
    // so it is valid only while the object lives.
    if (in == nullptr || out == nullptr)
        return 0;

    *in = &inputArrangement;
    *out = &outputArrangement;
    return 1;
}
