#pragma once

#include "RealInput.h"
#include "WindowManager.h"
#include "tests/InstalledProgram.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/** A test of an editor with real input, under the window manager its parameter names: none ("")
    or a real one, started before the host opens its window, as on a desktop.
*/
class DesktopTest : public ::testing::TestWithParam<const char*>
{
public:
    /** Every desktop the editor tests run on. */
    static auto windowManagers() { return ::testing::Values ("", "openbox", "fluxbox"); }

    /** Only the bare server, for what does not depend on a window manager. */
    static auto noWindowManager() { return ::testing::Values (""); }

    static std::string nameOf (const ::testing::TestParamInfo<const char*>& desktop)
    {
        return *desktop.param == 0 ? "none" : desktop.param;
    }

protected:
    /** Subclasses call this first and stop when it skipped or failed. */
    void SetUp() override
    {
        if (!RealInput::isAvailable())
            GTEST_SKIP() << "needs an X display and xdotool";

        if (*GetParam() != 0 && !isInstalled (GetParam()))
            GTEST_SKIP() << GetParam() << " is not installed";

        windowManager = std::make_unique<WindowManager> (GetParam());
        ASSERT_TRUE (windowManager->isRunning()) << windowManager->getError();
    }

    bool mayGoOn() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<WindowManager> windowManager;
};
