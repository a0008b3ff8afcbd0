#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A program that runs beside a test, as a server or a host does, until this ends it: SIGTERM,
    so that it can clean up and flush its output, then SIGKILL if it has not gone within a second. Its
   standard input never ends (consoles such as jalv's quit at end of input); its output streams go to a file.
*/
class BackgroundProcess
{
public:
    BackgroundProcess (const juce::StringArray& command, const juce::File& outputFile);
    ~BackgroundProcess();

    bool isRunning();

    /** Ends it, as the destructor does; its output is then complete. */
    void stop();

    /** Its process ID, while it runs. */
    int processId() const noexcept { return (int) pid; }

    /** What it has written so far. */
    juce::String output() const { return outputFile.loadFileAsString(); }

    BackgroundProcess (const BackgroundProcess&) = delete;
    BackgroundProcess& operator= (const BackgroundProcess&) = delete;

private:
    const juce::File outputFile;
    pid_t pid = -1;
};
