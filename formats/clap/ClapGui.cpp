/*
 * Runs one editor inside a host window, with the host supplying the events where JUCE has no loop
 * of its own. create makes the holder and, where needed, registers a timer; each tick then handles
 * waiting messages and paints. The holder's presence marks the GUI as created, and most calls give
 * false without it. Calls that touch the editor first claim the message thread, because JUCE
 * expects its components to be used from there.
 */
#include "ClapGui.h"

#include "core/BrindleAudioProcessor.h"
#include "embedding/EditorHolder.h"
#include "embedding/EditorScale.h"
#include "embedding/HostDrivenEventLoop.h"

#include <cstring>

#if !defined(_WIN32)
#include "ClapHostFds.h"
#endif

namespace
{
#if defined(_WIN32)
    constexpr const char* nativeApi = CLAP_WINDOW_API_WIN32;
    // JUCE's message window gets its messages from the host's own loop.
    constexpr bool needsHostTimer = false;

    void* handleOf (const clap_window& window) { return window.win32; }
#else
    constexpr const char* nativeApi = CLAP_WINDOW_API_X11;
    constexpr bool needsHostTimer = true;

    void* handleOf (const clap_window& window) { return reinterpret_cast<void*> (window.x11); }
#endif

    // About a display frame: typing and repaints show as soon as a host's own loop would.
    constexpr uint32_t timerPeriodMs = 16;

    // Gives the extension only if both functions are there, so that a timer which can be
    // registered can also be removed.
    const clap_host_timer_support* timerSupportOf (const clap_host& host)
    {
        const auto* const timers = host.get_extension != nullptr
                                       ? static_cast<const clap_host_timer_support*> (
                                           host.get_extension (&host, CLAP_EXT_TIMER_SUPPORT))
                                       : nullptr;
        return timers != nullptr && timers->register_timer != nullptr && timers->unregister_timer != nullptr
                   ? timers
                   : nullptr;
    }
} // namespace

// Stores the references only; the host is not asked for its extensions until create.
ClapGui::ClapGui (BrindleAudioProcessor& p, const clap_host& h) noexcept
    : processor (p)
    , host (h)
{
}

// destroy checks each thing before releasing it, so this does nothing more if the host has already
// called it.
ClapGui::~ClapGui() { destroy(); }

bool ClapGui::isApiSupported (const char* api, bool isFloating) noexcept
{
    return api != nullptr && !isFloating && std::strcmp (api, nativeApi) == 0;
}

const char* ClapGui::preferredApi() noexcept { return nativeApi; }

bool ClapGui::create (const char* api, bool isFloating)
{
    if (holder != nullptr || !isApiSupported (api, isFloating))
        return false;

    // Looked up before the editor is built, so a host without timers is refused at no cost.
    const auto* const timers = needsHostTimer ? timerSupportOf (host) : nullptr;

    if (timers == nullptr && needsHostTimer)
        return false;

    HostDrivenEventLoop::claimMessageThread();
    holder = EditorHolder::makeFor (processor, EditorScale::of (hostScale));

    if (holder == nullptr)
        return false;

    // A failed registration may have left something in timer, so it is put back to the invalid id
    // that destroy tests for.
    if (timers != nullptr && !timers->register_timer (&host, timerPeriodMs, &timer))
        timer = CLAP_INVALID_ID;

    if (timer == CLAP_INVALID_ID && needsHostTimer)
    {
        holder.reset();
        return false;
    }

#if !defined(_WIN32)
    // Null if the host doesn't offer descriptors; the timer then does all the work alone.
    fds = ClapHostFds::offeredBy (host);
#endif
    return true;
}

void ClapGui::destroy()
{
#if !defined(_WIN32)
    // Goes first, so that the descriptors are unregistered while the editor still exists.
    fds.reset();
#endif

    if (timer != CLAP_INVALID_ID)
        if (const auto* const timers = timerSupportOf (host))
            timers->unregister_timer (&host, timer);

    timer = CLAP_INVALID_ID;

    if (holder != nullptr)
    {
        // The editor goes on the thread that destroys the GUI.
        HostDrivenEventLoop::claimMessageThread();
        holder.reset();
    }
}

bool ClapGui::setScale (double scale)
{
    // An unusable factor gives an empty optional, and the scale set earlier stays in force.
    const auto factor = EditorScale::fromHost ((float) scale);

    if (!factor)
        return false;

    // Kept even without an editor, so that a scale set before create is used when the holder is
    // made.
    hostScale = factor;

    if (holder != nullptr)
    {
        HostDrivenEventLoop::claimMessageThread();
        holder->setScale (*factor);
    }

    return true;
}

bool ClapGui::getSize (uint32_t& width, uint32_t& height) const
{
    if (holder == nullptr)
        return false;

    width = (uint32_t) holder->getWidth();
    height = (uint32_t) holder->getHeight();
    return true;
}

bool ClapGui::setParent (const clap_window& window)
{
    if (holder == nullptr || window.api == nullptr || std::strcmp (window.api, nativeApi) != 0)
        return false;

    HostDrivenEventLoop::claimMessageThread();
    return holder->attachToHostWindow (handleOf (window));
}

bool ClapGui::setVisible (bool shouldBeVisible)
{
    if (holder == nullptr)
        return false;

    HostDrivenEventLoop::claimMessageThread();
    holder->setVisible (shouldBeVisible);
    return true;
}

void ClapGui::onTimer (clap_id timerId)
{
    // Ignores ticks of other timers and any that arrive once the editor is gone.
    if (holder == nullptr || timerId != timer)
        return;

    HostDrivenEventLoop::claimMessageThread();
    // Messages run before painting, so that what they change can show in the same tick.
    HostDrivenEventLoop::processPendingEvents();
    holder->paintPendingAreas();
}

#if !defined(_WIN32)
void ClapGui::onFd (int fd)
{
    // Empty when the host offered no descriptor support or the GUI is destroyed.
    if (fds != nullptr)
        fds->onFd (fd);
}
#endif
