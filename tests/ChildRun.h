#pragma once

#include <juce_core/juce_core.h>

/** A program run to its end, as a user runs it from a shell. */
struct ChildRun
{
    int exitCode; // -1 when it could not start or did not end in time
    juce::String output;

    /** Runs the command: its output stream, and its error stream too unless withErrors is false. */
    static ChildRun of (const juce::StringArray& command, bool withErrors = true, int timeoutMs = 300000)
    {
        juce::ChildProcess process;
        const auto streams = withErrors ? juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr
                                        : juce::ChildProcess::wantStdOut;

        if (!process.start (command, streams))
            return { -1, "cannot start " + command.joinIntoString (" ") };

        const auto output = process.readAllProcessOutput();
        return { process.waitForProcessToFinish (timeoutMs) ? (int) process.getExitCode() : -1, output };
    }

    juce::StringArray lines() const { return juce::StringArray::fromLines (output.trimEnd()); }
};
