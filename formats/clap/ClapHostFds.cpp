#include "ClapHostFds.h"

#include "embedding/HostDrivenEventLoop.h"

#include <algorithm>

std::unique_ptr<ClapHostFds> ClapHostFds::offeredBy (const clap_host& host)
{
    const auto* const support = host.get_extension != nullptr
                                    ? static_cast<const clap_host_posix_fd_support*> (
                                        host.get_extension (&host, CLAP_EXT_POSIX_FD_SUPPORT))
                                    : nullptr;

    if (support == nullptr || support->register_fd == nullptr || support->unregister_fd == nullptr)
        return nullptr;

    return std::unique_ptr<ClapHostFds> (new ClapHostFds (host, *support));
}

ClapHostFds::ClapHostFds (const clap_host& h, const clap_host_posix_fd_support& s)
    : host (h)
    , support (s)
{
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
    fdCallbacksChanged();
}

ClapHostFds::~ClapHostFds()
{
    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);

    for (const auto fd : registered)
        support.unregister_fd (&host, fd);
}

void ClapHostFds::onFd (int fd)
{
    if (registered.count (fd) == 0)
        return;

    HostDrivenEventLoop::claimMessageThread();
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

// JUCE tells only that its set changed: what went is unregistered, what came is registered. A
// refused descriptor is asked for again at the next change.
void ClapHostFds::fdCallbacksChanged()
{
    const auto current = juce::LinuxEventLoopInternal::getRegisteredFds();

    for (auto fd = registered.begin(); fd != registered.end();)
    {
        if (std::find (current.begin(), current.end(), *fd) != current.end())
        {
            ++fd;
            continue;
        }

        support.unregister_fd (&host, *fd);
        fd = registered.erase (fd);
    }

    for (const auto fd : current)
        if (registered.count (fd) == 0 && support.register_fd (&host, fd, CLAP_POSIX_FD_READ))
            registered.insert (fd);
}
