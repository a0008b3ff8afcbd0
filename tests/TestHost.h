#pragma once

#include "hosts/VstInstance.h"
#include "hosts/VstLibrary.h"

#include <atomic>
#include <map>
#include <memory>

/** A minimal host for Brindle.so: it answers the version request and counts what it is asked.
    Its callback may be called from several threads at once; read the counts when they are done.
*/
struct TestHost
{
    static intptr_t
        callback (vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    /** What callback answers to audioMasterVersion; 0 refuses. */
    static std::atomic<intptr_t> versionAnswer;
    static std::map<int32_t, int> requests;

    /** The plug-in under test, opened once for the whole run as a host keeps it. */
    static const VstLibrary& library();

    static std::unique_ptr<VstInstance> createInstance();
};
