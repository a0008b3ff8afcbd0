#include "EditorOpenAndClose.h"
#include "TestHost.h"
#include "tools/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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

    class VstEditor : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs an X display";

            host = std::make_unique<XHostWindow> (400, 200);
            ASSERT_TRUE (host->isOpen()) << host->getOpenError();
        }

        std::unique_ptr<XHostWindow> host;
    };

    TEST_F (VstEditor, OpensInTheHostsWindowAndClosesRepeatedly)
    {
        const auto instance = TestHost::createInstance();

        for (int round = 0; round < 3; ++round)
            openAndCloseEditor (*instance, *host, idle);
    }

    TEST_F (VstEditor, OpensAgainAfterTheLastInstanceWasClosed)
    {
        for (int round = 0; round < 2; ++round)
        {
            const auto first = TestHost::createInstance();
            const auto second = TestHost::createInstance();
            openAndCloseEditor (*first, *host, idle);
            openAndCloseEditor (*second, *host, idle);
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

    TEST_F (VstEditor, OpensAndIdlesOnAThreadOtherThanTheOneThatMadeTheInstance)
    {
        const auto instance = TestHost::createInstance();
        std::string openError;
        bool painted = false;
        std::vector<std::pair<int, int>> embedded;

        // A host that scans on one thread and runs its user interface on another.
        std::thread ui (
            [&]
            {
                const VstEditorWindow editor (*instance);
                openError = editor.getOpenError();

                if (editor.isOpen())
                {
                    painted = editor.idleUntilPainted (std::chrono::seconds (2));
                    embedded = editor.getHostWindow().getChildSizes();
                }
            });
        ui.join();

        EXPECT_EQ (openError, "");
        EXPECT_TRUE (painted);
        EXPECT_EQ (embedded, (std::vector<std::pair<int, int>>{ { 324, 140 } }));

        // Back on the thread that made it, the editor opens as before.
        openAndCloseEditor (*instance, *host, idle);
    }
} // namespace
