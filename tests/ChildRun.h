#pragma once

#include "tests/TempFolder.h"

#include <juce_core/juce_core.h>

/** A program run to its end, as a user runs it from a shell. */
struct ChildRun
{
    int exitCode; // -1 when it could not start or did not end in time
    juce::String output;
    juce::String errors; // only from withErrorsApart; of() puts them in the output when asked

    /** Runs the command: its output stream, and its error stream too unless withErrors is false. */
    static ChildRun of (const juce::StringArray& command, bool withErrors = true, int timeoutMs = 300000)
    {
        juce::ChildProcess process;
        const auto streams = withErrors ? juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr
                                        : juce::ChildProcess::wantStdOut;

        if (!process.start (command, streams))
            return { -1, "cannot start " + command.joinIntoString (" "), {} };

        const auto output = process.readAllProcessOutput();
        return { process.waitForProcessToFinish (timeoutMs) ? (int) process.getExitCode() : -1, output, {} };
    }

    /** As of, with the two streams kept apart: JUCE's ChildProcess merges them, so the shell puts
        each in a file of its own. */
    static ChildRun withErrorsApart (const juce::StringArray& command, int timeoutMs = 300000)
    {
        const TempFolder streams;
        const auto out = streams.file ("out"), err = streams.file ("err");
        juce::StringArray shell{ "bash",
                                 "-c",
                                 "out=$1 err=$2; shift 2; \"$@\" >\"$out\" 2>\"$err\"",
                                 "run",
                                 out.getFullPathName(),
                                 err.getFullPathName() };
        shell.addArray (command);

        const auto run = of (shell, true, timeoutMs);
        return { run.exitCode, out.loadFileAsString(), run.output + err.loadFileAsString() };
    }

    juce::StringArray lines() const { return juce::StringArray::fromLines (output.trimEnd()); }
};
