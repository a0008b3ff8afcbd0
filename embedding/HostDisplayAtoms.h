#pragma once

#include <juce_core/juce_core.h>

/** Makes the atoms that hosts and JUCE look up without creating them exist on the X server that
    DISPLAY names, and keeps them there while this lives.

    On a server where no window manager or toolkit has run, UTF8_STRING and the window-manager
    atoms do not exist; a host that asks for them only if they exist then sends atom 0 when it
    titles the window it opens for an editor and, without an X error handler of its own, dies of
    the BadAtom. A server forgets its atoms when its last client leaves, so the connection they
    are made on stays open while this lives. It is an xcb connection, which reports its failures
    to its caller, never to the process's X error handlers, and xcb is loaded only when a display
    is named: a host without one pays nothing. Nothing happens off Linux.
*/
class HostDisplayAtoms
{
public:
    HostDisplayAtoms();
    ~HostDisplayAtoms();

    /** Whether the atoms were made and the connection is open. */
    bool isConnected() const noexcept { return connection != nullptr; }

    HostDisplayAtoms (const HostDisplayAtoms&) = delete;
    HostDisplayAtoms& operator= (const HostDisplayAtoms&) = delete;

private:
    juce::DynamicLibrary xcb;
    void* connection = nullptr;
};
