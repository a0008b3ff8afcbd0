#pragma once

#include <clap/ext/posix-fd-support.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

/** The file descriptors a plug-in registered through a host's clap.posix-fd-support, and the
    poll of the host's main loop that reports them ready. A host may refuse every registration,
    as one whose loop cannot take more descriptors does.
*/
class ClapFdLoop
{
public:
    struct Fd
    {
        int fd;
        clap_posix_fd_flags_t flags;
        // How often the loop reported it ready.
        size_t reports;
    };

    using OnReady = std::function<void (int fd, clap_posix_fd_flags_t flags)>;

    explicit ClapFdLoop (bool refusesRegistrations) noexcept
        : refuses (refusesRegistrations)
    {
    }

    /** False for a refused, negative or already registered descriptor, or one with no flags. */
    bool add (int fd, clap_posix_fd_flags_t flags);
    bool modify (int fd, clap_posix_fd_flags_t flags);
    bool remove (int fd);

    const std::vector<Fd>& getFds() const noexcept { return fds; }

    /** How many registrations were refused. */
    size_t getRefusals() const noexcept { return refusals; }

    /** For up to the time, reports each registered descriptor as it becomes ready (level-triggered,
        as CLAP has it); sleeps if none is registered. */
    void run (std::chrono::milliseconds wait, const OnReady& onReady);

private:
    std::vector<Fd>::iterator find (int fd);

    bool refuses;
    size_t refusals = 0;
    std::vector<Fd> fds;
};
