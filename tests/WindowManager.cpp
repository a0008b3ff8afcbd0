#include "WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
    constexpr auto startPatience = std::chrono::seconds (10);

    /** The window named by a window's _NET_SUPPORTING_WM_CHECK; 0 for none. */
    Window supportingWindow (Display* display, Window root)
    {
        const auto property = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", True);

        if (property == None)
            return 0;

        Atom type{};
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        Window found = 0;

        if (XGetWindowProperty (display,
                                root,
                                property,
                                0,
                                1,
                                False,
                                XA_WINDOW,
                                &type,
                                &format,
                                &count,
                                &remaining,
                                &data)
                == Success
            && data != nullptr)
        {
            if (type == XA_WINDOW && format == 32 && count == 1)
                found = *reinterpret_cast<Window*> (data);

            XFree (data);
        }

        return found;
    }

    /** Whether the window is one of the root's children now; a stale id of a manager that has
        gone is not, and asking this way raises no X error. */
    bool isTopLevelWindow (Display* display, Window root, Window candidate)
    {
        Window rootReturn{}, parent{}, *children = nullptr;
        unsigned int count = 0;
        bool found = false;

        if (XQueryTree (display, root, &rootReturn, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
                found = found || children[i] == candidate;

            XFree (children);
        }

        return found;
    }
    /** Whether a window mapped now gets shown. Openbox drops the map requests of windows that
        arrive just after it announces itself, so each try is a fresh window. */
    bool mapsANewWindow (Display* display, Window root)
    {
        const auto probe = XCreateSimpleWindow (display, root, 0, 0, 16, 16, 0, 0, 0);
        XMapWindow (display, probe);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (500);
        XWindowAttributes attributes{};

        while (XGetWindowAttributes (display, probe, &attributes) != 0 && attributes.map_state != IsViewable
               && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        XDestroyWindow (display, probe);
        XSync (display, False);
        return attributes.map_state == IsViewable;
    }
} // namespace

WindowManager::WindowManager (const std::string& program)
{
    if (program.empty())
    {
        running = true;
        return;
    }

    std::string folder = (std::filesystem::temp_directory_path() / "brindle-wm-XXXXXX").string();

    if (mkdtemp (folder.data()) == nullptr)
    {
        error = "cannot make a home folder for " + program;
        return;
    }

    home = folder;
    // Fluxbox would run a wallpaper setter, which opens a dialog of its own when it fails.
    std::filesystem::create_directory (home + "/.fluxbox");
    std::ofstream (home + "/.fluxbox/overlay") << "background: none\n";
    std::vector<std::string> environment{ "HOME=" + home };

    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (std::string (*variable).rfind ("HOME=", 0) != 0)
            environment.emplace_back (*variable);

    std::vector<char*> envp;

    for (auto& variable : environment)
        envp.push_back (variable.data());

    envp.push_back (nullptr);
    std::string name = program;
    char* argv[] = { name.data(), nullptr };

    // A group of its own, so that what it starts (fluxbox runs a wallpaper setter) goes with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup (&attributes, 0);
    // Nothing it starts may hold the test's output open after it.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init (&quiet);
    posix_spawn_file_actions_addopen (&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto spawned = posix_spawnp (&pid, program.c_str(), &quiet, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy (&quiet);
    posix_spawnattr_destroy (&attributes);

    if (spawned != 0)
    {
        pid = -1;
        error = "cannot start " + program;
        return;
    }

    running = waitUntilManaging();

    if (!running)
        error = program + " did not take the screen within " + std::to_string (startPatience.count()) + " s";
}

WindowManager::~WindowManager()
{
    if (pid > 0)
    {
        kill (-pid, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);

        while (waitpid (pid, nullptr, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() >= end)
            {
                kill (-pid, SIGKILL);
                waitpid (pid, nullptr, 0);
                break;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        kill (-pid, SIGKILL);
    }

    if (probeDisplay != nullptr)
        XCloseDisplay (probeDisplay);

    if (!home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    }
}

bool WindowManager::waitUntilManaging()
{
    probeDisplay = XOpenDisplay (nullptr);
    auto* const display = probeDisplay;

    if (display == nullptr)
        return false;

    const auto root = DefaultRootWindow (display);
    const auto end = std::chrono::steady_clock::now() + startPatience;
    bool managing = false;

    while (!managing && std::chrono::steady_clock::now() < end && waitpid (pid, nullptr, WNOHANG) == 0)
    {
        // A manager that has gone may leave its root property behind, and a new window may even
        // take its check window's id; a running one names its check window on the window too.
        const auto check = supportingWindow (display, root);
        managing = check != 0 && isTopLevelWindow (display, root, check)
                   && supportingWindow (display, check) == check && mapsANewWindow (display, root);

        if (!managing)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    return managing;
}
