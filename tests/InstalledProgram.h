#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

/** Whether a program of that name is on PATH, as a shell finds it. */
inline bool isInstalled (const std::string& program)
{
    const auto* const path = std::getenv ("PATH");
    std::istringstream folders (path != nullptr ? path : "");

    for (std::string folder; std::getline (folders, folder, ':');)
    {
        const auto candidate = std::filesystem::path (folder.empty() ? "." : folder) / program;
        std::error_code ignored;

        if (std::filesystem::is_regular_file (candidate, ignored) && ::access (candidate.c_str(), X_OK) == 0)
            return true;
    }

    return false;
}

/** Skips a test that loads this build's plug-ins into a program built apart from it, such as one
    of Debian's hosts: a sanitizer build's plug-ins need the sanitizer's runtime, which such a
    program does not load first.
*/
#if defined(BRINDLE_SANITIZED_BUILD)
#define SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD() \
    GTEST_SKIP() << "a sanitizer build's plug-ins load only into programs with the sanitizer's runtime"
#else
#define SKIP_IF_OTHER_PROGRAMS_CANNOT_LOAD_THIS_BUILD() static_cast<void> (0)
#endif
