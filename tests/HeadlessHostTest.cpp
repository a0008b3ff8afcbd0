#include "ScopedEnvironmentVariable.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

/* Brindle.so in a host process that has no X library of its own, as render hosts have none: what
   the plug-in loads shows in the process's own mappings. */
namespace
{
    /** Whether a library of that soname is mapped into this process: the maps name the file the
        soname's link points at, such as libxcb.so.1.1.0 for libxcb.so.1. */
    bool isMapped (const std::string& soname)
    {
        std::ifstream maps ("/proc/self/maps");

        for (std::string line; std::getline (maps, line);)
            if (line.find ("/" + soname) != std::string::npos)
                return true;

        return false;
    }

    TEST (HeadlessHost, WithoutADisplayNamedAnInstanceLoadsNoXLibrary)
    {
        for (const auto* display : { static_cast<const char*> (nullptr), "" })
        {
            SCOPED_TRACE (display == nullptr ? "DISPLAY unset" : "DISPLAY empty");
            const ScopedEnvironmentVariable noDisplay ("DISPLAY", display);
            auto instance = TestHost::createInstance();
            ASSERT_NE (instance, nullptr);

            EXPECT_FALSE (isMapped ("libxcb.so.1"));
            EXPECT_FALSE (isMapped ("libX11.so.6"));
        }
    }

    // Only the instances' lifetime keeps the connection their atoms were made on.
    TEST (HeadlessHost, WithADisplayNamedInstancesConnectToItUntilTheLastOneCloses)
    {
        if (const auto* const display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
            GTEST_SKIP() << "needs an X display";

        auto first = TestHost::createInstance();
        auto second = TestHost::createInstance();
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        EXPECT_TRUE (isMapped ("libxcb.so.1"));

        first.reset();
        EXPECT_TRUE (isMapped ("libxcb.so.1")) << "the connection went with the first of two instances";
        second.reset();
        EXPECT_FALSE (isMapped ("libxcb.so.1"));
        EXPECT_FALSE (isMapped ("libX11.so.6"));
    }
} // namespace
