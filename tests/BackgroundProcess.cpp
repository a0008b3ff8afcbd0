/*
 * Starts a program with fork and exec, its input from a FIFO and both output streams in one file,
 * and ends it on request. The pid carries the state: positive while there may be a child to reap,
 * -1 once isRunning() finds none, which makes repeated calls of stop() harmless.
 */
#include "BackgroundProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

BackgroundProcess::BackgroundProcess (const juce::StringArray& command, const juce::File& output)
    : outputFile (output)
{
    // A FIFO opened for reading and writing by the child alone: reads block and never end.
    const auto input = outputFile.getSiblingFile (outputFile.getFileName() + ".in").getFullPathName();
    const auto outputPath = outputFile.getFullPathName();
    ::mkfifo (input.toRawUTF8(), 0600);

    // Built before the fork, because the child of a threaded process may not rely on the
    // allocator.
    std::vector<char*> arguments;

    for (const auto& argument : command)
        arguments.push_back (const_cast<char*> (argument.toRawUTF8()));

    arguments.push_back (nullptr);
    pid = ::fork();

    if (pid != 0)
        return;

    // It ends with the test, however the test ends: a watchdog's exit or a crash included.
    ::prctl (PR_SET_PDEATHSIG, SIGKILL);
    // Opened for reading alone, this would block until a writer came.
    const auto in = ::open (input.toRawUTF8(), O_RDWR);
    const auto out = ::open (outputPath.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    if (in < 0 || out < 0 || ::dup2 (in, 0) < 0 || ::dup2 (out, 1) < 0 || ::dup2 (out, 2) < 0)
        ::_exit (127);

    ::execvp (arguments[0], arguments.data());
    ::_exit (127);
}

BackgroundProcess::~BackgroundProcess() { stop(); }

void BackgroundProcess::stop()
{
    if (!isRunning())
        return;

    ::kill (pid, SIGTERM);

    for (int i = 0; i < 100 && isRunning(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (isRunning())
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }
}

bool BackgroundProcess::isRunning()
{
    if (pid <= 0)
        return false;

    // Zero means the child still runs. Otherwise it has been reaped, and its pid must be
    // forgotten, since the system may give that number to another process.
    if (::waitpid (pid, nullptr, WNOHANG) == 0)
        return true;

    pid = -1;
    return false;
}
