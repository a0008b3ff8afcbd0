#pragma once

#include "hosts/VstInstance.h"

#include <juce_core/juce_core.h>

/** What a host learns of a plug-in instance before using it: names, IDs, I/O and flags, as text. */
struct EffectInfo
{
    /** One "name: value" line per item. */
    static juce::String describe (const VstInstance& instance);

    /** The flag names, in bit order, and any unknown bits in hexadecimal. */
    static juce::String describeFlags (int32_t flags);

    /** The four characters of an ID, first character in the most significant byte. */
    static juce::String fourCharacters (int32_t id);
};
