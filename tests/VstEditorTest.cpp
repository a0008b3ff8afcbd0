#include "EditorInHostWindow.h"
#include "TestHost.h"
#include "tools/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

/** A Linux host: an X window, and effEditIdle from its loop. Named outside the anonymous
    namespace, as the test names show it.
*/
struct XHost
{
    using Window = XHostWindow;

    static std::string unavailable()
    {
        return std::getenv ("DISPLAY") == nullptr ? "needs an X display" : "";
    }

    static std::unique_ptr<XHostWindow> open (int width, int height)
    {
        return std::make_unique<XHostWindow> (width, height);
    }

    static std::string openError (const XHostWindow& window) { return window.getOpenError(); }

    static void idle (const VstInstance& instance)
    {
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (instance.dispatch (vst::effEditIdle), 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    static void handleEvents (const XHostWindow& window) { window.handlePendingEvents(); }
};

namespace
{
    INSTANTIATE_TYPED_TEST_SUITE_P (VstEditor, EditorInHostWindow, XHost);

    using VstEditor = EditorInHostWindow<XHost>;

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
        openAndClose (*instance);
    }
} // namespace
