#include "EditorOpenAndClose.h"
#include "TestHost.h"
#include "Win32HostWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace
{
    using namespace vst;

    // A Windows host's loop: JUCE's own message window gets its messages from the host's dispatch.
    void idle (const VstInstance& instance)
    {
        for (int i = 0; i < 10; ++i)
        {
            Win32HostWindow::dispatchPendingMessages();
            EXPECT_EQ (instance.dispatch (effEditIdle), 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    class Win32Editor : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (host.isOpen()); }

        Win32HostWindow host{ 400, 200 };
    };

    TEST_F (Win32Editor, OpensInTheHostsWindowAndClosesRepeatedly)
    {
        auto instance = TestHost::createInstance();

        for (int round = 0; round < 3; ++round)
            openAndCloseEditor (*instance, host, idle);

        // The last instance takes JUCE's windowing down with it; a new one starts it again.
        instance.reset();
        instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        openAndCloseEditor (*instance, host, idle);
    }

    TEST_F (Win32Editor, DrawsInTheHostsWindow)
    {
        const auto instance = TestHost::createInstance();
        ASSERT_EQ (instance->dispatch (effEditOpen, 0, 0, host.getHandle()), 1);
        idle (*instance);

        const auto pixels = host.captureFirstChild();
        EXPECT_EQ (pixels.size(), (size_t) (324 * 140));
        EXPECT_GT (std::set<uint32_t> (pixels.begin(), pixels.end()).size(), 1u) << "a blank window";
        instance->dispatch (effEditClose);
    }

    TEST_F (Win32Editor, ClosingTheInstanceWithTheEditorOpenRemovesIt)
    {
        {
            const auto instance = TestHost::createInstance();
            ASSERT_EQ (instance->dispatch (effEditOpen, 0, 0, host.getHandle()), 1);
            idle (*instance);
        }

        Win32HostWindow::dispatchPendingMessages();
        EXPECT_TRUE (host.getChildSizes().empty());
    }
} // namespace
