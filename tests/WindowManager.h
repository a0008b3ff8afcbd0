#pragma once

#include <string>
#include <sys/types.h>

// Xlib's own name for its Display: its header's macros would break the headers of this one's users.
struct _XDisplay;

/** A real window manager (openbox, fluxbox) running on the display that DISPLAY names for as long
    as this lives, with a home folder of its own so that it reads and writes no user's settings.
    An empty name runs none, for tests that compare with a bare server.
*/
class WindowManager
{
public:
    explicit WindowManager (const std::string& program);
    ~WindowManager();

    /** True once the window manager has taken the screen and shows new windows (or when none was
        asked for). */
    bool isRunning() const noexcept { return running; }

    /** Why it did not start; empty while isRunning(). */
    const std::string& getError() const noexcept { return error; }

    WindowManager (const WindowManager&) = delete;
    WindowManager& operator= (const WindowManager&) = delete;

private:
    bool waitUntilManaging();

    std::string home;
    pid_t pid = -1;
    // The connection the probe windows were made on, open until the manager has gone: the server
    // gives a closed connection's window ids to the next client, and a manager that has not yet
    // let go of a probe acts on its id (openbox gives it back the probe's size as it unmanages
    // it), which would then be a test's window.
    _XDisplay* probeDisplay = nullptr;
    bool running = false;
    std::string error;
};
