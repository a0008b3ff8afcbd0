#pragma once

#include <clap/ext/posix-fd-support.h>
#include <clap/host.h>
#include <juce_events/juce_events.h>
// JUCE's own VST3 wrapper learns of its descriptors through this internal header.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <memory>
#include <set>

/** JUCE's X connection registered with the host's clap.posix-fd-support while this lives, so
    that X events are handled as they arrive rather than at the GUI's next timer; JUCE's messages
    stay with the timer. JUCE adds and removes descriptors as it opens and closes its display;
    each change is passed on to the host. A descriptor the host refuses is left to the timer,
    which handles whatever waits on any of JUCE's descriptors.
*/
class ClapHostFds final : private juce::LinuxEventLoopInternal::Listener
{
public:
    /** Registers the descriptors with the host; null if the host offers no clap.posix-fd-support. */
    static std::unique_ptr<ClapHostFds> offeredBy (const clap_host& host);

    /** Unregisters every descriptor this registered. */
    ~ClapHostFds() override;

    /** The host's call for a descriptor that is ready: JUCE's callback for it, if it is one of ours. */
    void onFd (int fd);

    ClapHostFds (const ClapHostFds&) = delete;
    ClapHostFds& operator= (const ClapHostFds&) = delete;

private:
    ClapHostFds (const clap_host& host, const clap_host_posix_fd_support& support);

    void fdCallbacksChanged() override;

    const clap_host& host;
    const clap_host_posix_fd_support& support;
    std::set<int> registered;
};
