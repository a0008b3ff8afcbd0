#include "BackgroundProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

BackgroundProcess::BackgroundProcess (const juce::StringArray& command, const juce::File& output)
    : outputFile (output)
{
    // A FIFO opened for reading and writing by the child alone: reads block and never end.
    const auto input = outputFile.getSiblingFile (outputFile.getFileName() + ".in");
    ::mkfifo (input.getFullPathName().toRawUTF8(), 0600);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, input.getFullPathName().toRawUTF8(), O_RDWR, 0);
    posix_spawn_file_actions_addopen (&actions,
                                      1,
                                      outputFile.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC,
                                      0600);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    std::vector<char*> arguments;

    for (const auto& argument : command)
        arguments.push_back (const_cast<char*> (argument.toRawUTF8()));

    arguments.push_back (nullptr);

    if (posix_spawnp (&pid, arguments[0], &actions, nullptr, arguments.data(), environ) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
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

    if (::waitpid (pid, nullptr, WNOHANG) == 0)
        return true;

    pid = -1;
    return false;
}
