#pragma once

#include <string>
#include <sys/types.h>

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
    bool waitUntilManaging() const;

    std::string home;
    pid_t pid = -1;
    bool running = false;
    std::string error;
};
