#pragma once

#include "VstInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The one channel layout of the plug-in, stereo in and out, as the pin and speaker arrangement
    requests give it.
*/
class VstSpeakerLayout
{
public:
    static constexpr int numChannels = 2;

    VstSpeakerLayout() noexcept;

    /** effGetInputProperties and effGetOutputProperties: the name the processor gives the channel. */
    static intptr_t
        getPinProperties (const juce::AudioProcessor& processor, bool isInput, int32_t index, void* ptr);

    /** effSetSpeakerArrangement: 1 if both are stereo, the only layout there is. */
    static intptr_t setArrangement (intptr_t input, void* output) noexcept;

    /** effGetSpeakerArrangement: points the host's two pointers at this layout's records. */
    intptr_t getArrangement (intptr_t input, void* output) noexcept;

private:
    vst::VstSpeakerArrangement inputArrangement{}, outputArrangement{};

    JUCE_DECLARE_NON_COPYABLE (VstSpeakerLayout)
};
