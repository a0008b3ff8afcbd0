/*
 * On Linux, keeps the plug-in's file descriptors and timers in two lists and serves them from
 * run(), which waits once, then calls the handlers of ready descriptors and after them those of
 * due timers. Handlers may change both lists while they run, so the calling loops walk a copy and
 * check the live list before each call. Nothing here locks, so registration and run() belong on
 * one thread.
 */
#include "Vst3ViewFrame.h"

#if !defined(_WIN32)
#include <poll.h>

#include <algorithm>
#include <thread>

using namespace Steinberg;

tresult PLUGIN_API Vst3ViewFrame::registerEventHandler (Linux::IEventHandler* handler,
                                                        Linux::FileDescriptor fd)
{
    // The list keeps the bare pointer without adding a reference, so a handler has to stay alive
    // until it is unregistered.
    if (handler == nullptr)
        return kInvalidArgument;

    handlers.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API Vst3ViewFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    // Drops every descriptor the handler was registered for; a handler that is not in the list
    // still gets kResultTrue.
    handlers.erase (std::remove_if (handlers.begin(),
                                    handlers.end(),
                                    [handler] (const auto& h) { return h.handler == handler; }),
                    handlers.end());
    return kResultTrue;
}

tresult PLUGIN_API Vst3ViewFrame::registerTimer (Linux::ITimerHandler* handler,
                                                 Linux::TimerInterval milliseconds)
{
    // An interval of zero is refused, as such a timer would be due in every round and run() would
    // never wait.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const auto interval = std::chrono::milliseconds (milliseconds);
    timers.push_back ({ handler, interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API Vst3ViewFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    timers.erase (std::remove_if (timers.begin(),
                                  timers.end(),
                                  [handler] (const auto& t) { return t.handler == handler; }),
                  timers.end());
    return kResultTrue;
}

void Vst3ViewFrame::run (std::chrono::milliseconds wait)
{
    const auto now = Clock::now();
    auto until = now + wait;

    // The earliest due time shortens the wait: with a wait of 10 ms and a timer due in 4 ms, the
    // round waits 4 ms. An overdue timer puts until before now.
    for (const auto& timer : timers)
        until = std::min (until, timer.due);

    std::vector<pollfd> descriptors;

    for (const auto& h : handlers)
        descriptors.push_back ({ h.fd, POLLIN, 0 });

    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds> (until - now).count();

    // A negative timeout would make poll wait without end, hence the clamp to 0 for overdue
    // timers; sleep_for simply returns at once. When poll times out or fails, no descriptor
    // handler is called but the timers still get their turn.
    if (descriptors.empty())
        std::this_thread::sleep_for (until - now);
    else if (poll (descriptors.data(), descriptors.size(), (int) std::max<long long> (timeout, 0)) > 0)
        callReadyHandlers (descriptors);

    callDueTimers();
}

// A handler may register and unregister others while it runs (JUCE re-registers all of its
// descriptors when their set changes), so each is looked up again before it is called.
void Vst3ViewFrame::callReadyHandlers (const std::vector<pollfd>& descriptors)
{
    for (const auto& descriptor : descriptors)
    {
        // poll reports POLLHUP and POLLERR without being asked for them; the handler is told of
        // these too.
        if ((descriptor.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;

        const auto found = std::find_if (handlers.begin(),
                                         handlers.end(),
                                         [&descriptor] (const auto& h) { return h.fd == descriptor.fd; });

        if (found != handlers.end())
            found->handler->onFDIsSet (descriptor.fd);
    }
}

void Vst3ViewFrame::callDueTimers()
{
    const auto due = timers;

    for (const auto& timer : due)
    {
        const auto found = std::find_if (timers.begin(),
                                         timers.end(),
                                         [&timer] (const auto& t) { return t.handler == timer.handler; });

        if (found == timers.end() || found->due > Clock::now())
            continue;

        // The next due time is set before the call, because onTimer may change the list and leave
        // found dangling. It counts from now, so missed ticks are not made up: a 10 ms timer
        // served 35 ms late is called once, then again 10 ms later at the earliest.
        found->due = Clock::now() + found->interval;
        timer.handler->onTimer();
    }
}
#endif
