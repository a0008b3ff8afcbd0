#pragma once

/** Makes sure the window-manager atoms JUCE's X11 code sends in its window requests exist on the
    X server.

    JUCE looks them up without creating them, and on a server without a window manager they do not
    exist, so its requests carry atom 0 and fail with BadAtom; a host without an X error handler of
    its own then dies from Xlib's default one. The error handler belongs to the host, so the atoms
    are made instead. Nothing happens off Linux or without an X display.
*/
struct WindowManagerAtoms
{
    /** The names JUCE reads once, when it opens the display, without creating them. */
    static constexpr const char* names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS",       "WM_DELETE_WINDOW", "_NET_WM_PING",        "WM_CHANGE_STATE",
        "WM_STATE",     "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN"
    };

    /** Call on the message thread before an editor goes on the desktop. */
    static void makeSureTheyExist();
};
