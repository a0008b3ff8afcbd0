#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>

/** Where the X input focus is, asked on a connection of the test's own, for the editor tests of
    every format. Include it after other headers: Xlib's macros would break them.
*/
namespace XFocus
{
    /** Whether the focus is in a window inside the host window, at any depth. */
    inline bool isInside (Display* display, Window hostWindow)
    {
        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focus, &revertTo);

        for (auto w = focus; w != None && w != PointerRoot;)
        {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
                return false;

            if (children != nullptr)
                XFree (children);

            if (parent == hostWindow)
                return true;

            w = parent == root ? None : parent;
        }

        return false;
    }

    /** A condition for a host's idle loop: true once the focus has stayed inside the host window
        for the time, whatever a window manager and the host did with it after a click. */
    inline std::function<bool()> hasSettledInside (
        Display* display, Window hostWindow, std::chrono::milliseconds time = std::chrono::milliseconds (300))
    {
        return [display,
                hostWindow,
                time,
                insideSince = std::optional<std::chrono::steady_clock::time_point>()]() mutable
        {
            if (!isInside (display, hostWindow))
            {
                insideSince.reset();
                return false;
            }

            const auto now = std::chrono::steady_clock::now();
            insideSince = insideSince.value_or (now);
            return now - *insideSince >= time;
        };
    }
} // namespace XFocus
