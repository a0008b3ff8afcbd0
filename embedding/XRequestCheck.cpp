/*
 * Puts an X error handler of its own in place while requests run and counts the errors on JUCE's
 * display. succeeds sets the shared atomics and installs catchError; waitForAnswersAndRestore
 * gathers late errors and puts the old handler back. That state exists once per process, so calls
 * must not nest or overlap.
 */
#include "XRequestCheck.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#include <atomic>

namespace
{
    // Xlib has one error handler for the whole process, which may run on any thread.
    std::atomic<::Display*> checkedDisplay{ nullptr };
    std::atomic<XErrorHandler> previousHandler{ nullptr };
    std::atomic<int> failures{ 0 };

    int catchError (::Display* display, XErrorEvent* error)
    {
        if (display == checkedDisplay)
        {
            ++failures;
            return 0;
        }

        // Unknown only until xSetErrorHandler has returned it.
        const auto previous = previousHandler.load();
        return previous != nullptr ? previous (display, error) : 0;
    }

    void waitForAnswersAndRestore (::Display* display)
    {
        auto& x11 = *juce::X11Symbols::getInstance();
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            // Returns once the server has handled every request sent so far, so the count is
            // complete. False keeps the queued events.
            x11.xSync (display, False);
        }

        // The handler goes back before checkedDisplay is cleared; the other way round, catchError
        // could pass an error on JUCE's display to the host's handler.
        x11.xSetErrorHandler (previousHandler.load());
        checkedDisplay = nullptr;
    }
} // namespace

bool XRequestCheck::succeeds (const std::function<void()>& requests)
{
    auto* const display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
    {
        requests();
        return true;
    }

    failures = 0;
    checkedDisplay = display;
    previousHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (catchError);

    try
    {
        requests();
    }
    catch (...)
    {
        waitForAnswersAndRestore (display);
        throw;
    }

    waitForAnswersAndRestore (display);
    return failures == 0;
}
#else
bool XRequestCheck::succeeds (const std::function<void()>& requests)
{
    requests();
    return true;
}
#endif
