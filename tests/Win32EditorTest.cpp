#include "EditorInHostWindow.h"
#include "TestHost.h"
#include "hosts/EditorIdleLoop.h"
#include "hosts/Win32HostWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

/** A Windows host: a Win32 window, and effEditIdle from its message loop. Named outside the
    anonymous namespace, as the test names show it.
*/
struct Win32Host
{
    using Window = Win32HostWindow;

    static std::string unavailable() { return ""; }

    static std::unique_ptr<Win32HostWindow> open (int width, int height)
    {
        return std::make_unique<Win32HostWindow> (width, height);
    }

    static std::string openError (const Win32HostWindow&) { return "no Win32 window could be made"; }

    // JUCE's own message window gets its messages from the host's dispatch.
    static void idle (const VstInstance& instance)
    {
        EditorIdleLoop::runFor (std::chrono::milliseconds (50),
                                [&]
                                {
                                    Win32HostWindow::dispatchPendingMessages();
                                    EXPECT_EQ (instance.dispatch (vst::effEditIdle), 0);
                                });
    }

    static void handleEvents (const Win32HostWindow&) { Win32HostWindow::dispatchPendingMessages(); }
};

namespace
{
    using namespace vst;

    INSTANTIATE_TYPED_TEST_SUITE_P (Win32Editor, EditorInHostWindow, Win32Host);

    using Win32Editor = EditorInHostWindow<Win32Host>;

    TEST_F (Win32Editor, DrawsInTheHostsWindow)
    {
        const auto instance = TestHost::createInstance();
        ASSERT_EQ (instance->dispatch (effEditOpen, 0, 0, window->getHandle()), 1);
        Win32Host::idle (*instance);

        const auto pixels = window->captureFirstChild();
        EXPECT_EQ (pixels.size(), (size_t) (324 * 140));
        EXPECT_GT (std::set<uint32_t> (pixels.begin(), pixels.end()).size(), 1u) << "a blank window";
        instance->dispatch (effEditClose);
    }
} // namespace
