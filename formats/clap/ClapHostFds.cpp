// JUCE's X connection is named by its window system, which this header shows only with Xlib's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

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

namespace
{
    /** JUCE's X connection among its descriptors, if its display is open. JUCE's message queue
        stays with the GUI's timer: registered too, it lost the Return that keeps a typed value in
        Carla, which calls on_fd for a descriptor for as long as it stays readable. */
    std::vector<int> xConnectionAmong (const std::vector<int>& descriptors)
    {
        auto* const windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* const display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

        if (display == nullptr)
            return {};

        const auto connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);

        if (std::find (descriptors.begin(), descriptors.end(), connection) == descriptors.end())
            return {};

        return { connection };
    }
} // namespace

// JUCE tells only that its set changed: what went is unregistered, what came is registered. A
// refused descriptor is asked for again at the next change.
void ClapHostFds::fdCallbacksChanged()
{
    const auto current = xConnectionAmong (juce::LinuxEventLoopInternal::getRegisteredFds());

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
