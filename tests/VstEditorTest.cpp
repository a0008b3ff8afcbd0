#include "EditorOpenAndClose.h"
#include "TestHost.h"
#include "tools/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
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

    /** Real input events from xdotool, as a user's mouse and keyboard make them. */
    void xdotool (const std::string& arguments)
    {
        ASSERT_EQ (std::system (("xdotool " + arguments).c_str()), 0) << "xdotool " << arguments;
    }

    bool hasXdotool() { return std::system ("command -v xdotool >/dev/null") == 0; }

    std::string chunkText (const VstInstance& instance)
    {
        const auto chunk = instance.getChunk();
        return { chunk.begin(), chunk.end() };
    }

    // The m12 value field in the editor window: the right half's value column of the first row.
    constexpr int m12FieldX = 214, m12FieldY = 52, m12FieldWidth = 106, m12FieldHeight = 20;

    XHostWindow::Pixels m12Field (const VstEditorWindow& editor)
    {
        editor.idleUntilSettled (std::chrono::seconds (2));
        return editor.getHostWindow().capture (m12FieldX, m12FieldY, m12FieldWidth, m12FieldHeight);
    }

    TEST (VstEditorInput, AClickAndTypingInTheEmbeddedEditorSetACoefficient)
    {
        if (std::getenv ("DISPLAY") == nullptr || !hasXdotool())
            GTEST_SKIP() << "needs an X display and xdotool";

        const auto instance = TestHost::createInstance();
        XHostWindow::Pixels edited;

        {
            const VstEditorWindow editor (*instance);
            ASSERT_TRUE (editor.isOpen()) << editor.getOpenError();
            ASSERT_TRUE (editor.idleUntilPainted (std::chrono::seconds (2)));
            const auto before = m12Field (editor);

            const auto window = std::to_string (editor.getHostWindow().getWindowId());
            xdotool ("mousemove --window " + window + " " + std::to_string (m12FieldX + m12FieldWidth / 2)
                     + " " + std::to_string (m12FieldY + m12FieldHeight / 2) + " click 1");
            instance->idleEditorFor (std::chrono::milliseconds (200));
            xdotool ("type --delay 20 0.5");
            instance->idleEditorFor (std::chrono::milliseconds (200));
            xdotool ("key Return");
            instance->idleEditorFor (std::chrono::milliseconds (200));

            EXPECT_NE (chunkText (*instance).find ("M12=\"0.5\""), std::string::npos)
                << chunkText (*instance);
            EXPECT_NE (chunkText (*instance).find ("M11=\"1\""), std::string::npos) << chunkText (*instance);
            edited = m12Field (editor);
            EXPECT_NE (edited, before) << "the field still shows what it showed before the edit";
        }

        // A fresh editor draws the field from the stored state: the same pixels mean the field shows 0.5.
        const VstEditorWindow reopened (*instance);
        ASSERT_TRUE (reopened.isOpen()) << reopened.getOpenError();
        ASSERT_TRUE (reopened.idleUntilPainted (std::chrono::seconds (2)));
        EXPECT_EQ (m12Field (reopened), edited);
    }
} // namespace
