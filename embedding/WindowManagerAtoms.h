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
    /** Call on the message thread before an editor goes on the desktop. */
    static void makeSureTheyExist();
};
