/*
 * Spawns xclip to hold the clipboard and waits until the selection changes hands. Success means an
 * owner other than the one read before the spawn; a failure leaves its reason in error and serving
 * false. The X connection serves this check alone and closes with the constructor, while the child
 * stays until the destructor ends it.
 */
#include "ClipboardOwner.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace
{
    constexpr auto patience = std::chrono::seconds (10);
} // namespace

ClipboardOwner::ClipboardOwner (const std::string& textFile)
{
    auto* const display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        error = "cannot open the X display";
        return;
    }

    const auto clipboard = XInternAtom (display, "CLIPBOARD", False);
    // Read before the spawn: later it could already be xclip's own window, and the loop below
    // would wait for a change that had happened.
    const auto previousOwner = XGetSelectionOwner (display, clipboard);

    // The timeout ends xclip should this process die before stopping it.
    const char* arguments[] = { "timeout", "300", "xclip",          "-selection", "clipboard",
                                "-quiet",  "-in", textFile.c_str(), nullptr };
    // With -quiet, xclip stays in the foreground, where pid can follow it, but it prints messages,
    // which these actions discard.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init (&quiet);
    posix_spawn_file_actions_addopen (&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto spawned =
        posix_spawnp (&pid, "timeout", &quiet, nullptr, const_cast<char* const*> (arguments), environ);
    posix_spawn_file_actions_destroy (&quiet);

    if (spawned != 0)
    {
        // A failed spawn leaves pid unspecified; -1 keeps the destructor from signalling it.
        pid = -1;
        error = "cannot start xclip";
    }
    else
    {
        const auto end = std::chrono::steady_clock::now() + patience;

        while (error.empty() && XGetSelectionOwner (display, clipboard) == previousOwner)
        {
            if (std::chrono::steady_clock::now() >= end)
                error = "xclip did not take the clipboard";
            else if (waitpid (pid, nullptr, WNOHANG) != 0)
                error = "xclip ended";
            else
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        serving = error.empty();
    }

    XCloseDisplay (display);
}

ClipboardOwner::~ClipboardOwner()
{
    if (pid <= 0)
        return;

    // timeout passes the signal on to xclip and ends with it.
    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);
}
