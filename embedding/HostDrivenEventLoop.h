#pragma once

/** Runs JUCE's message queue from the host's calls: Linux hosts give a plug-in no event loop of
    its own and instead send it idle requests on their user-interface thread. On Windows there is
    nothing to run: JUCE's message window gets its messages from the host's own message loop.
*/
struct HostDrivenEventLoop
{
    /** Makes the calling thread JUCE's message thread, as the thread the host drives the editor on. */
    static void claimMessageThread();

    /** Dispatches every message and window event that is waiting, then returns. */
    static void processPendingEvents();
};
