/*
 * Drives the plug-in's clap.gui calls from a test host and checks what an X11 window of the host
 * then holds: the sizes of its child windows and the pixels painted over its background. The calls
 * go create, set_scale, set_parent, show and, at the end, destroy. Nothing is drawn by itself, so
 * checks of what is shown are conditions polled by a loop that handles the window's events and
 * fires the host's timers. Most tests share a fixture with one window and one instance; the last
 * two make hosts of their own, without timers or to pass null arguments.
 */
#include "BufferLayouts.h"
#include "hosts/ClapTestHost.h"
#include "hosts/XHostWindow.h"
#include "tests/ClapPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/* Brindle.clap's editor as a Linux CLAP host shows it: clap.gui on an X11 window of the host's,
   its events and painting driven by the host's timers. */
namespace
{
    using namespace std::chrono_literals;
    using EditorSize = std::pair<int, int>;
    // Generous for a slow machine under load; every wait ends as soon as its condition holds.
    constexpr auto patience = 10000ms;

    // The id goes into the x11 member whatever API is named, so a window can say Wayland and still
    // carry a valid X11 id. The api pointer is stored as it is, so the string must outlive the
    // returned window.
    clap_window windowOf (const char* api, unsigned long id)
    {
        clap_window window{};
        window.api = api;
        window.x11 = id;
        return window;
    }

    // GoogleTest makes a new fixture for each test, so each one starts with an empty window and an
    // instance that has no GUI yet.
    class ClapEditor : public ::testing::Test
    {
    protected:
        // A fatal failure here keeps the test's body from running, so the tests use gui and plugin
        // without checking them again.
        void SetUp() override
        {
            ASSERT_TRUE (window.isOpen()) << window.getOpenError();
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            gui = host.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
            ASSERT_NE (gui, nullptr);
            plugin = host.getPlugin();
        }

        /** The host's main loop, its timers and its window's events, until the condition holds. */
        bool runUntil (const std::function<bool()>& condition)
        {
            // The sleep stands in the loop's step, so a condition that holds returns at once
            // without it. The deadline is looked at between rounds only: a slow condition can run
            // past it but is not cut off.
            for (const auto end = std::chrono::steady_clock::now() + patience;
                 std::chrono::steady_clock::now() < end;
                 std::this_thread::sleep_for (5ms))
            {
                // Events and timers come before the condition, so it sees what this round has
                // done.
                window.handlePendingEvents();
                host.fireTimers();

                if (condition())
                    return true;
            }

            return false;
        }

        // A refused get_size gives 0 x 0, which equals none of the sizes expected here, so a
        // refusal shows up as a wrong size.
        EditorSize reportedSize() const
        {
            uint32_t width = 0, height = 0;
            return gui->get_size (plugin, &width, &height) ? EditorSize ((int) width, (int) height)
                                                           : EditorSize (0, 0);
        }

        // The whole list is compared: no child, a second child or one of another size all give
        // false.
        bool showsEditorOfSize (EditorSize size) const
        {
            return window.getChildSizes() == std::vector<EditorSize>{ size };
        }

        /** Whether the editor has painted its corners over the window's black. */
        bool isPainted (EditorSize size) const
        {
            // An empty capture is ruled out before its pixels are read. Coordinates count from 0,
            // so for 324 x 140 the far corner is (323, 139); checking it as well as (0, 0) catches
            // an editor that has painted only part of its size.
            const auto pixels = window.capture (0, 0, size.first, size.second);
            return !pixels.rgb.empty() && pixels.getRgb (0, 0) != XHostWindow::backgroundRgb
                   && pixels.getRgb (size.first - 1, size.second - 1) != XHostWindow::backgroundRgb;
        }

        // The assertions return from this function only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well. The caller also has to destroy the GUI before
        // opening it again, as a second create is refused.
        void openInWindow (double scale)
        {
            ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
            ASSERT_TRUE (gui->set_scale (plugin, scale));
            // This record ends with the function while the editor stays open, so the plug-in has
            // to take the window's id during set_parent.
            const auto parent = windowOf (CLAP_WINDOW_API_X11, window.getWindowId());
            ASSERT_TRUE (gui->set_parent (plugin, &parent));
            ASSERT_TRUE (gui->show (plugin));
        }

        // Members are destroyed in reverse order, so the host and its plug-in go before the window
        // the editor sits in. gui and plugin are borrowed from the host and must not be used once
        // it has destroyed the instance.
        XHostWindow window{ 800, 400 };
        ClapTestHost host{ ClapPlugin::path(), ClapTestHost::Timers::offered };
        const clap_plugin_gui* gui = nullptr;
        const clap_plugin* plugin = nullptr;
    };

    TEST_F (ClapEditor, OnlyAnEmbeddedX11WindowIsOffered)
    {
        const char* api = nullptr;
        // Starts as the opposite of the expected answer, so false can only have come from the
        // call.
        bool isFloating = true;
        ASSERT_TRUE (gui->get_preferred_api (plugin, &api, &isFloating));
        EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
        EXPECT_FALSE (isFloating);

        // Each row departs from the accepted pair, X11 and not floating. The last has a trailing
        // space, so comparing just the first three characters would wrongly accept it.
        const struct
        {
            const char* api;
            bool isFloating;
        } refused[] = { { CLAP_WINDOW_API_X11, true },
                        { CLAP_WINDOW_API_WAYLAND, false },
                        { CLAP_WINDOW_API_WIN32, false },
                        { CLAP_WINDOW_API_COCOA, false },
                        { nullptr, false },
                        { "x11 ", false } };

        for (const auto& row : refused)
        {
            // A std::string must not be built from a null pointer, so the row without an API gets
            // a text of its own.
            const auto what =
                std::string (row.api != nullptr ? row.api : "no API") + (row.isFloating ? ", floating" : "");
            EXPECT_FALSE (gui->is_api_supported (plugin, row.api, row.isFloating)) << what;
            EXPECT_FALSE (gui->create (plugin, row.api, row.isFloating)) << what;
        }

        EXPECT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_TRUE (host.getTimers().empty()) << "nothing was created";
    }

    TEST_F (ClapEditor, ShowsInTheHostsWindowAtItsFixedSizeTimesTheScale)
    {
        // Both scales run on one instance, so the second round also shows that a GUI can be
        // created again after destroy. Twice 324 x 140 is 648 x 280, which still fits the 800 x
        // 400 window.
        for (const auto& [scale, size] :
             { std::pair (1.0, EditorSize (324, 140)), std::pair (2.0, EditorSize (648, 280)) })
        {
            SCOPED_TRACE (scale);
            ASSERT_NO_FATAL_FAILURE (openInWindow (scale));
            EXPECT_EQ (reportedSize(), size);
            EXPECT_EQ (host.getTimers().size(), 1u) << "the GUI runs on one timer of the host's";
            EXPECT_TRUE (runUntil ([&] { return showsEditorOfSize (size) && isPainted (size); }))
                << "the editor was not shown and painted in the host's window";

            EXPECT_FALSE (gui->can_resize (plugin));
            // All three flags start as true, so the plug-in has to clear them itself for the check
            // below to pass.
            clap_gui_resize_hints hints{ true, true, true, 1, 1 };
            ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
            EXPECT_FALSE (hints.can_resize_horizontally || hints.can_resize_vertically
                          || hints.preserve_aspect_ratio);
            // Setting the size it already has is accepted; any other, such as 500 x 500, is
            // refused.
            EXPECT_TRUE (gui->set_size (plugin, (uint32_t) size.first, (uint32_t) size.second));
            EXPECT_FALSE (gui->set_size (plugin, 500, 500));

            gui->destroy (plugin);
            EXPECT_TRUE (host.getTimers().empty()) << "destroy gives the timer back";
            EXPECT_TRUE (runUntil ([&] { return window.getChildSizes().empty(); }))
                << "the editor's window stays";
        }
    }

    // As when the host's window moves to a screen of another density.
    TEST_F (ClapEditor, AScaleSetWhileItIsShownResizesIt)
    {
        ASSERT_NO_FATAL_FAILURE (openInWindow (1.0));
        ASSERT_TRUE (runUntil ([&] { return showsEditorOfSize ({ 324, 140 }); }));

        // Each scale applies to the unscaled size, not to the last one: 1.5 gives 486 x 210, and
        // 2.0 after it gives 648 x 280 rather than 972 x 420.
        for (const auto& [scale, size] :
             { std::pair (1.5, EditorSize (486, 210)), std::pair (2.0, EditorSize (648, 280)) })
        {
            SCOPED_TRACE (scale);
            ASSERT_TRUE (gui->set_scale (plugin, scale));
            EXPECT_EQ (reportedSize(), size);
            EXPECT_TRUE (runUntil ([&] { return showsEditorOfSize (size); }));
        }

        for (const double refused : { 0.0, -1.0, 8.0 })
            EXPECT_FALSE (gui->set_scale (plugin, refused)) << refused;

        // The refused scales must leave the last accepted one, 2.0, in force.
        EXPECT_EQ (reportedSize(), EditorSize (648, 280));
    }

    TEST_F (ClapEditor, CallsOutOfOrderAreRefusedAndAnOpenEditorGoesWithItsInstance)
    {
        const auto parent = windowOf (CLAP_WINDOW_API_X11, window.getWindowId());
        const auto wayland = windowOf (CLAP_WINDOW_API_WAYLAND, window.getWindowId());
        uint32_t width = 0, height = 0;

        EXPECT_FALSE (gui->set_parent (plugin, &parent)) << "before create";
        EXPECT_FALSE (gui->get_size (plugin, &width, &height)) << "before create";
        EXPECT_FALSE (gui->show (plugin)) << "before create";
        // With nothing created this must do nothing, and the create below must still succeed.
        gui->destroy (plugin);

        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false)) << "created twice";
        // The id is that of the real parent, so the API's name is the one thing wrong with this
        // window.
        EXPECT_FALSE (gui->set_parent (plugin, &wayland));
        EXPECT_FALSE (gui->set_parent (plugin, nullptr));
        EXPECT_FALSE (gui->set_transient (plugin, &parent)) << "only a floating window has a transient";
        // One missing output is enough for a refusal, even with a GUI created.
        EXPECT_FALSE (gui->get_size (plugin, nullptr, &height));
        ASSERT_TRUE (gui->set_parent (plugin, &parent));
        // No scale was set on this instance, so the wait asks for one child window and leaves its
        // size open.
        ASSERT_TRUE (runUntil ([&] { return window.getChildSizes().size() == 1; }));

        // The host destroys the instance with its editor shown; then a new one shows as the first did.
        host.destroy();
        EXPECT_TRUE (host.getTimers().empty());
        EXPECT_TRUE (runUntil ([&] { return window.getChildSizes().empty(); }));

        // The fixture's window outlives its first instance and takes the second one's editor,
        // whose parent record still holds the right id.
        ClapTestHost another (ClapPlugin::path(), ClapTestHost::Timers::offered);
        ASSERT_TRUE (another.isLoaded()) << another.getError();
        const auto* const otherGui = another.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
        ASSERT_NE (otherGui, nullptr);
        ASSERT_TRUE (otherGui->create (another.getPlugin(), CLAP_WINDOW_API_X11, false));
        ASSERT_TRUE (otherGui->set_scale (another.getPlugin(), 1.0));
        ASSERT_TRUE (otherGui->set_parent (another.getPlugin(), &parent));
        EXPECT_TRUE (runUntil (
            [&]
            {
                // runUntil fires the timers of the fixture's host, so those of this second host
                // have to be fired from within the condition.
                another.fireTimers();
                return showsEditorOfSize ({ 324, 140 }) && isPainted ({ 324, 140 });
            }));
        otherGui->destroy (another.getPlugin());
    }

    // Without the host's timers nothing would run the editor's events on Linux.
    TEST (ClapEditorHost, WithoutTimerSupportNoGuiIsMade)
    {
        // The extension is still handed out in such a host; the refusal comes from create.
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto* const gui = host.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
        ASSERT_NE (gui, nullptr);
        EXPECT_FALSE (gui->create (host.getPlugin(), CLAP_WINDOW_API_X11, false));
    }

    TEST (ClapEditorHost, NullArgumentsAreAnsweredWithNothing)
    {
        ClapTestHost host (ClapPlugin::path(), ClapTestHost::Timers::offered);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto* const gui = host.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
        const auto* const timers = host.getExtension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT);
        ASSERT_NE (gui, nullptr);
        ASSERT_NE (timers, nullptr);
        const char* api = nullptr;
        bool isFloating = false;
        uint32_t width = 0, height = 0;

        EXPECT_FALSE (gui->is_api_supported (nullptr, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (gui->get_preferred_api (nullptr, &api, &isFloating));
        // Here the plug-in is real and just one output is null, which must be refused too.
        EXPECT_FALSE (gui->get_preferred_api (host.getPlugin(), nullptr, &isFloating));
        EXPECT_FALSE (gui->create (nullptr, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (gui->set_scale (nullptr, 1.0));
        EXPECT_FALSE (gui->get_size (nullptr, &width, &height));
        EXPECT_FALSE (gui->set_parent (nullptr, nullptr));
        EXPECT_FALSE (gui->show (nullptr));
        EXPECT_FALSE (gui->hide (nullptr));
        // This call and the three after it return nothing, so the test can only show that they
        // come back and leave no timer registered.
        gui->destroy (nullptr);
        gui->suggest_title (nullptr, nullptr);
        timers->on_timer (nullptr, 1);
        // No GUI was created, so no timer is registered and this id belongs to none.
        timers->on_timer (host.getPlugin(), 12345);
        EXPECT_TRUE (host.getTimers().empty());
    }
} // namespace
