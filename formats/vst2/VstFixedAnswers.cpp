/*
 * Answers the dispatcher requests that need no instance, from constants and BrindleIdentity alone.
 * VstBinding sends here whatever it does not handle itself, so the default case below is the final
 * answer for unknown opcodes. Text goes into the host's buffer, limited to the size set for that
 * request.
 */
#include "VstFixedAnswers.h"

#include "VstInterface.h"
#include "core/BrindleIdentity.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
    using namespace vst;

    // Answers 1 if text was written and 0 if the host gave no buffer.
    intptr_t copyString (const juce::String& text, void* destination, int bufferSize)
    {
        if (destination == nullptr)
            return 0;

        // The size counts the terminator, so a longer text is cut short: a buffer of 8 takes at
        // most 7 bytes of text.
        text.copyToUTF8 (static_cast<char*> (destination), (size_t) bufferSize);
        return 1;
    }

    // Follows the VST convention: 1 is yes, -1 is a definite no and 0 is don't know, which any
    // unlisted query gets.
    intptr_t canDo (const char* query)
    {
        if (query == nullptr)
            return 0;

        for (const auto* refused : { "receiveVstEvents",
                                     "receiveVstMidiEvent",
                                     "receiveVstMidiEvents",
                                     "sendVstEvents",
                                     "sendVstMidiEvent",
                                     "sendVstMidiEvents" })
            if (std::strcmp (query, refused) == 0)
                return -1;

        for (const auto* accepted : { "receiveVstTimeInfo", "conformsToWindowRules" })
            if (std::strcmp (query, accepted) == 0)
                return 1;

        return 0;
    }
} // namespace

intptr_t VstFixedAnswers::answer (int32_t opcode, void* ptr)
{
    switch (opcode)
    {
        case effGetProgramName:
            // The buffer is still written, so that the host does not read stale bytes as a name.
            copyString ({}, ptr, kVstMaxProgNameLen);
            return 0;

        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            copyString ({}, ptr, kVstMaxParamStrLen);
            return 0;

        case effIdentify:
            return fourCharCode ('N', 'v', 'E', 'f');

        case effCanDo:
            return canDo (static_cast<const char*> (ptr));

        case effGetCurrentMidiProgram:
            // Minus one means none, since 0 would be a valid program index.
            return -1;

        case effGetPlugCategory:
            return kPlugCategEffect;

        case effGetEffectName:
            return copyString (BrindleIdentity::name, ptr, kVstMaxEffectNameLen);

        case effGetProductString:
            return copyString (BrindleIdentity::name, ptr, kVstMaxProductStrLen);

        case effGetVendorString:
            return copyString (BrindleIdentity::vendor, ptr, kVstMaxVendorStrLen);

        case effGetVendorVersion:
            return BrindleIdentity::version;

        case effGetVstVersion:
            return kVstVersion;

        default:
            return 0;
    }
}
