#pragma once

#include "hosts/XHostWindow.h"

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

    /** Where a host window that treats the focus so leaves it once a click into its editor has
        settled: on the host window itself if it takes the focus back, else inside it. */
    inline bool isWhereTheHostLeavesIt (Display* display, Window hostWindow, XHostWindow::Focus hostFocus)
    {
        if (hostFocus != XHostWindow::Focus::takesItBack)
            return isInside (display, hostWindow);

        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focus, &revertTo);
        return focus == hostWindow;
    }

    /** A condition for a host's idle loop: true once the focus has stayed where the host window
        leaves it for the time, whatever a window manager and the host did with it after a click. */
    inline std::function<bool()> hasSettled (Display* display,
                                             Window hostWindow,
                                             XHostWindow::Focus hostFocus,
                                             std::chrono::milliseconds time = std::chrono::milliseconds (300))
    {
        return [display,
                hostWindow,
                hostFocus,
                time,
                settledSince = std::optional<std::chrono::steady_clock::time_point>()]() mutable
        {
            if (!isWhereTheHostLeavesIt (display, hostWindow, hostFocus))
            {
                settledSince.reset();
                return false;
            }

            const auto now = std::chrono::steady_clock::now();
            settledSince = settledSince.value_or (now);
            return now - *settledSince >= time;
        };
    }
} // namespace XFocus
