/*
 * Plays the part of a host main loop that watches file descriptors with poll. Registrations go
 * into fds, from which run builds a fresh poll list for each round, so descriptors added from the
 * callback are polled from the next round on. No lock guards fds, so calls must not overlap on
 * different threads.
 */
#include "ClapFdLoop.h"

#include <poll.h>

#include <algorithm>
#include <thread>

namespace
{
    short pollEventsOf (clap_posix_fd_flags_t flags)
    {
        return (short) (((flags & CLAP_POSIX_FD_READ) != 0 ? POLLIN : 0)
                        | ((flags & CLAP_POSIX_FD_WRITE) != 0 ? POLLOUT : 0));
    }

    clap_posix_fd_flags_t flagsOf (short revents)
    {
        clap_posix_fd_flags_t flags = 0;

        if ((revents & POLLIN) != 0)
            flags |= CLAP_POSIX_FD_READ;

        if ((revents & POLLOUT) != 0)
            flags |= CLAP_POSIX_FD_WRITE;

        // poll sets these three whether or not they were requested, so a descriptor registered for
        // reading alone can still report an error.
        if ((revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            flags |= CLAP_POSIX_FD_ERROR;

        return flags;
    }
} // namespace

std::vector<ClapFdLoop::Fd>::iterator ClapFdLoop::find (int fd)
{
    return std::find_if (fds.begin(), fds.end(), [fd] (const Fd& f) { return f.fd == fd; });
}

bool ClapFdLoop::add (int fd, clap_posix_fd_flags_t flags)
{
    // This comes before the other checks, so a refusing loop counts invalid and duplicate
    // descriptors too.
    if (refuses)
    {
        ++refusals;
        return false;
    }

    if (fd < 0 || flags == 0 || find (fd) != fds.end())
        return false;

    fds.push_back ({ fd, flags, 0 });
    return true;
}

bool ClapFdLoop::modify (int fd, clap_posix_fd_flags_t flags)
{
    const auto found = find (fd);

    if (found == fds.end() || flags == 0)
        return false;

    found->flags = flags;
    return true;
}

bool ClapFdLoop::remove (int fd)
{
    const auto found = find (fd);

    if (found == fds.end())
        return false;

    fds.erase (found);
    return true;
}

void ClapFdLoop::run (std::chrono::milliseconds wait, const OnReady& onReady)
{
    using Clock = std::chrono::steady_clock;

    for (const auto end = Clock::now() + wait;;)
    {
        // The cast drops fractions: with 0.6 ms left the count is 0 and the run ends.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now());

        if (left.count() <= 0)
            return;

        if (fds.empty())
        {
            std::this_thread::sleep_for (left);
            return;
        }

        std::vector<pollfd> descriptors;

        for (const auto& f : fds)
            descriptors.push_back ({ f.fd, pollEventsOf (f.flags), 0 });

        // Zero is a timeout and a negative result an error, such as an interrupting signal; either
        // way the time left is worked out again.
        if (poll (descriptors.data(), descriptors.size(), (int) left.count()) <= 0)
            continue;

        // The plug-in may register and unregister descriptors from its callback, so each one is
        // looked up again before it is reported.
        for (const auto& d : descriptors)
        {
            const auto found = find (d.fd);

            if (d.revents == 0 || found == fds.end())
                continue;

            // Counted before the callback, which may grow or shrink fds and so invalidate found.
            ++found->reports;
            onReady (d.fd, flagsOf (d.revents));
        }
    }
}
