#pragma once

#include <functional>

/** Runs window requests of JUCE's X11 code and tells whether the X server carried them all out.

    The server reports a failed request only later, as an error, which would go to the host's X
    error handler: with Xlib's default one that ends the host. While the requests run, errors on
    JUCE's connection are caught here instead; those on the host's own go to its handler as before.
    Off Linux, or without an X display, there is nothing to catch: the requests just run.
*/
struct XRequestCheck
{
    /** Call on the message thread. Waits for the server's answers: false if any request failed. */
    static bool succeeds (const std::function<void()>& requests);
};
