#pragma once

#include "hosts/VersionOnlyHost.h"
#include "hosts/VstInstance.h"
#include "hosts/VstLibrary.h"

#include <memory>
#include <string>

/** The benchmarks' VST 2.4 host. */
namespace BenchHost
{
    /** A new instance of Brindle.so, which is opened once for the run as a host keeps it; null
        if either step failed. */
    inline std::unique_ptr<VstInstance> createInstance()
    {
        static std::string error;
        static const auto library = VstLibrary::open (BRINDLE_PLUGIN_PATH, error);
        return library != nullptr ? library->createInstance (VersionOnlyHost::callback) : nullptr;
    }
} // namespace BenchHost
