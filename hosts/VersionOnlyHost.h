#pragma once

#include "formats/vst2/VstInterface.h"

/** The least a VST 2.4 host does: it names its VST version, without which a plug-in refuses to
    start, and answers every other request 0. */
namespace VersionOnlyHost
{
    inline intptr_t BRINDLE_VST_CALLBACK
        callback (vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) noexcept
    {
        return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
    }
} // namespace VersionOnlyHost
