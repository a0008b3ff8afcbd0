#include "EditorInHostWindow.h"
#include "ScopedEnvironmentVariable.h"
#include "TestHost.h"
#include "hosts/EditorIdleLoop.h"
#include "hosts/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Last: Xlib's macros would break the headers above.
#include "ScopedXResources.h"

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
        EditorIdleLoop::runFor (std::chrono::milliseconds (50),
                                [&] { EXPECT_EQ (instance.dispatch (vst::effEditIdle), 0); });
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
    // Without a factor from the host, GDK_SCALE where it is set, else Xft.dpi.
    TEST_F (VstEditor, WithoutAHostsFactorTheDesktopsGivesTheSize)
    {
        const struct
        {
            const char* gdkScale;
            const char* resources;
            EditorSize size;
        } rows[] = { { nullptr, "", { 324, 140 } },
                     { "2", "", { 648, 280 } },
                     { nullptr, "Xft.dpi:\t144\n", { 486, 210 } },
                     { "2", "Xft.dpi:\t144\n", { 648, 280 } },
                     { "1", "Xft.dpi:\t192\n", { 324, 140 } },
                     { "1.5", "Xft.dpi:\t120\n", { 405, 175 } } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (row.gdkScale != nullptr ? row.gdkScale : "unset") + " "
                          + row.resources);
            const ScopedEnvironmentVariable gdkScale ("GDK_SCALE", row.gdkScale);
            const ScopedXResources resources (row.resources);
            const auto instance = TestHost::createInstance();
            ASSERT_NE (instance, nullptr);
            openAndClose (*instance, row.size);
        }
    }
} // namespace
