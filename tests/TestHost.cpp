/*
 * Loads the plug-in library once per run and hands out instances that all share one callback, its
 * request counts and its version answer.
 */
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

std::atomic<intptr_t> TestHost::versionAnswer{ vst::kVstVersion };
std::map<int32_t, int> TestHost::requests;

intptr_t TestHost::callback (vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    static std::mutex requestsLock;
    // Looking up a new opcode inserts into the map, which concurrent callers must not do
    // unguarded.
    const std::scoped_lock lock (requestsLock);
    ++requests[opcode];
    return opcode == vst::audioMasterVersion ? versionAnswer.load() : 0;
}

const VstLibrary& TestHost::library()
{
    static const auto opened = []
    {
        // BRINDLE_TEST_PLUGIN names another copy of the library to test, such as an unpacked one.
        const auto* const other = std::getenv ("BRINDLE_TEST_PLUGIN");
        std::string error;
        auto lib = VstLibrary::open (other != nullptr ? other : BRINDLE_PLUGIN_PATH, error);

        if (lib == nullptr)
            ADD_FAILURE() << error;

        return lib;
    }();

    if (opened == nullptr)
        std::abort();

    return *opened;
}

std::unique_ptr<VstInstance> TestHost::createInstance()
{
    // Undoes a refusal left by an earlier test; an answer set before this call is therefore
    // overwritten.
    versionAnswer = vst::kVstVersion;
    return library().createInstance (callback);
}
