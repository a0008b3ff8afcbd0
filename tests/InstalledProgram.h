#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/** Whether a program of that name is on PATH, as a shell finds it. */
inline bool isInstalled (const juce::String& program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
        if (juce::File (folder).getChildFile (program).existsAsFile())
            return true;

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
