#pragma once

#include <clap/ext/gui.h>
#include <clap/ext/timer-support.h>
#include <clap/host.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

class BrindleAudioProcessor;
class ClapHostFds;
class EditorHolder;

/** The editor of one instance as clap.gui shows it: embedded in the host's window (X11 on Linux,
    win32 on Windows), never floating, at its fixed 324 x 140 times the host's scale, which the
    host may set before or while it is shown, or else the desktop's.

    Linux hosts give a plug-in no event loop: JUCE's messages and the editor's painting run on the
    host's main thread from the timer the GUI registers through the host's clap.timer-support, so
    a host without it gets no GUI there. Where the host also offers clap.posix-fd-support, JUCE's
    descriptors are registered with it too, so that X events are handled as they arrive; the timer
    still paints and runs what waits. Every call comes on the host's main thread, which is made
    JUCE's message thread each time.
*/
class ClapGui
{
public:
    ClapGui (BrindleAudioProcessor& processor, const clap_host& host) noexcept;

    /** A GUI the host left created goes with the instance. */
    ~ClapGui();

    static bool isApiSupported (const char* api, bool isFloating) noexcept;
    static const char* preferredApi() noexcept;

    bool create (const char* api, bool isFloating);
    void destroy();
    bool setScale (double scale);
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool setParent (const clap_window& window);
    bool setVisible (bool shouldBeVisible);

    /** The host's timer: the messages and repaints that wait. */
    void onTimer (clap_id timerId);

#if !defined(_WIN32)
    /** The host's call for a registered descriptor that is ready. */
    void onFd (int fd);
#endif

private:
    BrindleAudioProcessor& processor;
    const clap_host& host;
    std::optional<float> hostScale;
    std::unique_ptr<EditorHolder> holder;
    clap_id timer = CLAP_INVALID_ID;
#if !defined(_WIN32)
    std::unique_ptr<ClapHostFds> fds;
#endif

    JUCE_DECLARE_NON_COPYABLE (ClapGui)
};
