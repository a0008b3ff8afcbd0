#pragma once

// Include after every other header: Xlib's macros would break them.
#include <X11/Xlib.h>

#include <cstdlib>

namespace IgnoredXErrors
{
    inline int ignore (Display*, XErrorEvent*) { return 0; }

    /** Bare Xvfb has no window manager, so some property requests fail, and Xlib's default
        handler would end the process. JUCE installs an ignoring handler only in applications;
        real hosts install their own.
    */
    inline void installIfDisplayed()
    {
        if (std::getenv ("DISPLAY") != nullptr)
            XSetErrorHandler (ignore);
    }
} // namespace IgnoredXErrors
