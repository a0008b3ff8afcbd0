#pragma once

#include "tools/VstInstance.h"
#include "tools/VstLibrary.h"

#include <memory>
#include <string>

/** The benchmarks' VST 2.4 host: it answers the version request and nothing else. */
namespace BenchHost
{
    inline intptr_t callback (vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
    {
        return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
    }

    /** A new instance of Brindle.so, which is opened once for the run as a host keeps it; null
        if either step failed. */
    inline std::unique_ptr<VstInstance> createInstance()
    {
        static std::string error;
        static const auto library = VstLibrary::open (BRINDLE_PLUGIN_PATH, error);
        return library != nullptr ? library->createInstance (callback) : nullptr;
    }
} // namespace BenchHost
