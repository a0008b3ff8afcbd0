#pragma once

#include "XHostWindow.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class VstInstance;

/** A plug-in's editor opened in a host window of the size the plug-in asks for, closed again when
    this goes; meanwhile the editor is driven by effEditIdle, as a host's UI loop drives it.
*/
class VstEditorWindow
{
public:
    /** Opens the editor in a host window that treats the X focus as the Focus says; isOpen()
        tells whether the plug-in and the display allowed it. */
    explicit VstEditorWindow (const VstInstance& instance,
                              XHostWindow::Focus focus = XHostWindow::Focus::passesItOn);
    ~VstEditorWindow();

    bool isOpen() const noexcept { return open; }

    /** Why the editor did not open; empty while isOpen(). */
    const std::string& getOpenError() const noexcept { return openError; }

    /** The window the editor is embedded in; only while isOpen(). */
    const XHostWindow& getHostWindow() const noexcept { return *host; }

    /** Idles the editor and handles the host window's events for a while, as a host's loop does;
        the time the longest of those effEditIdle calls took. */
    std::chrono::steady_clock::duration idleFor (std::chrono::milliseconds duration) const;

    /** Idles the editor until the condition holds after a round; false on timeout. */
    bool idleUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout) const;

    /** Idles the editor until it has drawn over both corners of the window; false on timeout. */
    bool idleUntilPainted (std::chrono::milliseconds timeout) const;

    /** Idles the editor until two captures a few idle rounds apart agree, and returns the last. */
    XHostWindow::Pixels idleUntilSettled (std::chrono::milliseconds timeout) const;

    VstEditorWindow (const VstEditorWindow&) = delete;
    VstEditorWindow& operator= (const VstEditorWindow&) = delete;

private:
    bool showsEditorAt (int x, int y) const;
    /** One round of the host's loop; the time the effEditIdle call took. */
    std::chrono::steady_clock::duration idleOnce() const;

    const VstInstance& instance;
    std::unique_ptr<XHostWindow> host;
    bool open = false;
    std::string openError;
};
