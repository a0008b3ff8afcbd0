#include "TestHost.h"
#include "tools/XHostWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
    using namespace vst;

    void idle (const VstInstance& instance)
    {
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (instance.dispatch (effEditIdle), 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    void openAndCloseEditor (const VstInstance& instance, const XHostWindow& host)
    {
        ERect* rect = nullptr;
        ASSERT_NE (instance.dispatch (effEditGetRect, 0, 0, &rect), 0);
        ASSERT_NE (rect, nullptr);
        EXPECT_EQ (rect->top, 0);
        EXPECT_EQ (rect->left, 0);
        EXPECT_EQ (rect->bottom, 140);
        EXPECT_EQ (rect->right, 324);

        ASSERT_EQ (instance.dispatch (effEditOpen, 0, 0, host.getHandle()), 1);
        idle (instance);
        EXPECT_EQ (host.getChildSizes(), (std::vector<std::pair<int, int>>{ { 324, 140 } }));

        EXPECT_EQ (instance.dispatch (effEditClose), 0);
        idle (instance);
        EXPECT_TRUE (host.getChildSizes().empty()) << "the editor stayed in the host's window";
    }

    class VstEditor : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display";

            host = std::make_unique<XHostWindow> (400, 200);
            ASSERT_TRUE (host->isOpen());
        }

        std::unique_ptr<XHostWindow> host;
    };

    TEST_F (VstEditor, OpensInTheHostsWindowAndClosesRepeatedly)
    {
        const auto instance = TestHost::createInstance();

        for (int round = 0; round < 3; ++round)
            openAndCloseEditor (*instance, *host);
    }

    TEST_F (VstEditor, OpensAgainAfterTheLastInstanceWasClosed)
    {
        for (int round = 0; round < 2; ++round)
        {
            const auto first = TestHost::createInstance();
            const auto second = TestHost::createInstance();
            openAndCloseEditor (*first, *host);
            openAndCloseEditor (*second, *host);
        }
    }

    TEST_F (VstEditor, ClosingTheInstanceWithTheEditorOpenRemovesIt)
    {
        {
            const auto instance = TestHost::createInstance();
            ASSERT_EQ (instance->dispatch (effEditOpen, 0, 0, host->getHandle()), 1);
            idle (*instance);
        }

        EXPECT_TRUE (host->getChildSizes().empty());
    }
} // namespace
