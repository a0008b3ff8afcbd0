#pragma once

#include "RealInput.h"
#include "WindowManager.h"
#include "hosts/XHostWindow.h"
#include "tests/InstalledProgram.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

/** Where an editor test runs: under a window manager (none for "") or a real one, started before
    the host opens its window, as on a desktop, in a host window that treats the X focus its way.
*/
struct Desktop
{
    const char* windowManager;
    XHostWindow::Focus hostFocus = XHostWindow::Focus::passesItOn;

    /** As test names show it: "none" or the window manager, and the host's way if not Carla's. */
    std::string name() const
    {
        const std::string manager = *windowManager == 0 ? "none" : windowManager;

        switch (hostFocus)
        {
            case XHostWindow::Focus::keepsIt:
                return manager + "_HostKeepsTheFocus";
            case XHostWindow::Focus::takesItBack:
                return manager + "_HostTakesTheFocusBack";
            case XHostWindow::Focus::passesItOn:
                break;
        }

        return manager;
    }
};

// How gtest shows a desktop in a failure.
inline void PrintTo (const Desktop& desktop, std::ostream* out) { *out << desktop.name(); }

// Xlib's own name for its Display: its header's macros would break the headers of this one's users.
struct _XDisplay;

/** A test of an editor with real input on the desktop its parameter names, with a connection of
    its own to the display for asking where the focus is.
*/
class DesktopTest : public ::testing::TestWithParam<Desktop>
{
public:
    /** Every window manager, in a host window that passes the focus on, as Carla's does. */
    static auto windowManagers()
    {
        return ::testing::ValuesIn (desktopsWith ({ XHostWindow::Focus::passesItOn }));
    }

    /** Every window manager with every way a host window treats the focus. */
    static auto everyHostFocus()
    {
        return ::testing::ValuesIn (desktopsWith ({ XHostWindow::Focus::passesItOn,
                                                    XHostWindow::Focus::keepsIt,
                                                    XHostWindow::Focus::takesItBack }));
    }

    /** Only the bare server, for what does not depend on a window manager. */
    static auto noWindowManager() { return ::testing::Values (Desktop{ "" }); }

    static std::string nameOf (const ::testing::TestParamInfo<Desktop>& info) { return info.param.name(); }

protected:
    /** Subclasses call this first and stop when it skipped or failed. */
    void SetUp() override
    {
        if (!RealInput::isAvailable())
            GTEST_SKIP() << "needs an X display and xdotool";

        const std::string program = GetParam().windowManager;

        if (!program.empty() && !isInstalled (program))
            GTEST_SKIP() << program << " is not installed";

        windowManager = std::make_unique<WindowManager> (program);
        ASSERT_TRUE (windowManager->isRunning()) << windowManager->getError();
        display.reset (openDisplay());
        ASSERT_NE (display, nullptr);
    }

    /** Subclasses call this last, once their host has gone. */
    void TearDown() override
    {
        display.reset();
        windowManager.reset();
    }

    bool mayGoOn() const { return !IsSkipped() && !HasFatalFailure(); }

    XHostWindow::Focus hostFocus() const { return GetParam().hostFocus; }

    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<_XDisplay, void (*) (_XDisplay*)> display{ nullptr, closeDisplay };

private:
    /** Each window manager, and none, with each of the ways. */
    static std::vector<Desktop> desktopsWith (std::initializer_list<XHostWindow::Focus> ways)
    {
        std::vector<Desktop> desktops;

        for (const auto* windowManager : { "", "openbox", "fluxbox" })
            for (const auto focus : ways)
                desktops.push_back ({ windowManager, focus });

        return desktops;
    }

    static _XDisplay* openDisplay();
    static void closeDisplay (_XDisplay* display);
};
