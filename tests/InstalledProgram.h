#pragma once

#include <juce_core/juce_core.h>

/** Whether a program of that name is on PATH, as a shell finds it. */
inline bool isInstalled (const juce::String& program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
        if (juce::File (folder).getChildFile (program).existsAsFile())
            return true;

    return false;
}
