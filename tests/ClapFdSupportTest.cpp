#include "RealInput.h"
#include "hosts/ClapTestHost.h"
#include "hosts/XHostWindow.h"
#include "tests/ClapPlugin.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

/* Brindle.clap's editor in a host that offers clap.posix-fd-support: JUCE's descriptors are
   registered with the host's loop while the GUI lives, and X events are handled from the host's
   calls as they arrive. */
namespace
{
    using namespace std::chrono_literals;
    using EditorSize = std::pair<int, int>;
    // Generous for a slow machine under load; every wait ends as soon as its condition holds.
    constexpr auto patience = 10000ms;

    /** The address of the socket's other end as bytes; empty if the descriptor is no connected socket. */
    std::string peerOf (int fd)
    {
        sockaddr_storage address{};
        socklen_t length = sizeof (address);

        if (getpeername (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0)
            return {};

        return std::string (reinterpret_cast<const char*> (&address), length);
    }

    class ClapFdSupport : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (!RealInput::isAvailable())
                GTEST_SKIP() << "needs an X display and xdotool";

            ASSERT_TRUE (window.isOpen()) << window.getOpenError();
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            display.reset (XOpenDisplay (nullptr));
            ASSERT_NE (display, nullptr);
            gui = host.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
            ASSERT_NE (gui, nullptr);
            plugin = host.getPlugin();
        }

        void openEditor()
        {
            ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
            ASSERT_TRUE (gui->set_scale (plugin, 1.0));
            clap_window parent{};
            parent.api = CLAP_WINDOW_API_X11;
            parent.x11 = window.getWindowId();
            ASSERT_TRUE (gui->set_parent (plugin, &parent));
            ASSERT_TRUE (gui->show (plugin));
            ASSERT_TRUE (runUntil (
                [&]
                {
                    const auto corner = window.capture (323, 139, 1, 1);
                    return window.getChildSizes() == std::vector<EditorSize>{ { 324, 140 } }
                           && !corner.rgb.empty() && corner.getRgb (0, 0) != XHostWindow::backgroundRgb;
                },
                true))
                << "the editor was not shown and painted";
        }

        /** The host's loop, with or without its timers, until the condition holds. */
        bool runUntil (const std::function<bool()>& condition, bool withTimers)
        {
            for (const auto end = std::chrono::steady_clock::now() + patience;
                 std::chrono::steady_clock::now() < end;)
            {
                window.handlePendingEvents();
                host.waitForFds (5ms);

                if (withTimers)
                    host.fireTimers();

                if (condition())
                    return true;
            }

            return false;
        }

        /** The registered descriptor that is connected where the test's own X connection is: the
            plug-in's X connection. */
        const ClapFdLoop::Fd* xConnection() const
        {
            const auto server = peerOf (ConnectionNumber (display.get()));
            const auto& fds = host.getFdLoop().getFds();
            const auto found = std::find_if (fds.begin(),
                                             fds.end(),
                                             [&server] (const auto& f) { return peerOf (f.fd) == server; });
            return server.empty() || found == fds.end() ? nullptr : &*found;
        }

        XHostWindow window{ 800, 400 };
        ClapTestHost host{ ClapPlugin::path(), ClapTestHost::Timers::offered, ClapTestHost::Fds::offered };
        std::unique_ptr<Display, decltype (&XCloseDisplay)> display{ nullptr, XCloseDisplay };
        const clap_plugin_gui* gui = nullptr;
        const clap_plugin* plugin = nullptr;
    };

    TEST_F (ClapFdSupport, TheGuiRegistersJucesXConnectionForReadingAndDestroyUnregistersAll)
    {
        EXPECT_TRUE (host.getFdLoop().getFds().empty()) << "before the GUI is created";
        ASSERT_NO_FATAL_FAILURE (openEditor());

        const auto* const x = xConnection();
        ASSERT_NE (x, nullptr) << "none of the " << host.getFdLoop().getFds().size()
                               << " registered descriptors is an X connection";
        EXPECT_EQ (x->flags, (clap_posix_fd_flags_t) CLAP_POSIX_FD_READ);
        // Carla lost the typed value's Return while JUCE's message queue was registered too.
        EXPECT_EQ (host.getFdLoop().getFds().size(), 1u) << "JUCE's messages stay with the timer";
        EXPECT_EQ (host.getTimers().size(), 1u) << "the timer stays, for painting and JUCE's timers";

        gui->destroy (plugin);
        EXPECT_TRUE (host.getFdLoop().getFds().empty());
        EXPECT_TRUE (host.getTimers().empty());

        // The same when the host destroys the instance with its editor shown.
        ASSERT_NO_FATAL_FAILURE (openEditor());
        EXPECT_FALSE (host.getFdLoop().getFds().empty());
        host.destroy();
        EXPECT_TRUE (host.getFdLoop().getFds().empty());
    }

    // The click is read from the X connection as it arrives; the timer paints what it did.
    TEST_F (ClapFdSupport, AClickIsReadFromTheXConnectionAsItArrives)
    {
        ASSERT_NO_FATAL_FAILURE (openEditor());
        const auto* const x = xConnection();
        ASSERT_NE (x, nullptr);
        const auto xFd = x->fd;
        const auto reportsOfX = [&]
        {
            const auto& fds = host.getFdLoop().getFds();
            const auto found =
                std::find_if (fds.begin(), fds.end(), [xFd] (const auto& f) { return f.fd == xFd; });
            return found != fds.end() ? found->reports : 0;
        };

        const auto& m12 = RealInput::fields[1];
        const auto before = window.capture (m12.x, m12.y, m12.width, m12.height);
        const auto reportsBefore = reportsOfX();
        ASSERT_TRUE (RealInput::click (window.getWindowId(), m12));
        EXPECT_TRUE (runUntil ([&] { return reportsOfX() > reportsBefore; }, false))
            << "the X connection was never reported ready";

        // Each report is handled: a descriptor left unread would be reported again at once.
        const auto end = std::chrono::steady_clock::now() + 300ms;
        runUntil ([end] { return std::chrono::steady_clock::now() >= end; }, false);
        const auto idleFrom = reportsOfX();
        const auto idleEnd = std::chrono::steady_clock::now() + 500ms;
        runUntil ([idleEnd] { return std::chrono::steady_clock::now() >= idleEnd; }, false);
        EXPECT_LT (reportsOfX() - idleFrom, 50u) << "the X connection stays ready while nothing happens";

        EXPECT_TRUE (
            runUntil ([&] { return window.capture (m12.x, m12.y, m12.width, m12.height) != before; }, true))
            << "the click showed no field editor";
    }

    // Nothing else could paint on Linux, so posix-fd-support alone gets no GUI.
    TEST (ClapFdSupportHost, WithoutTimerSupportNoGuiIsMadeAndNothingRegistered)
    {
        ClapTestHost host (ClapPlugin::path(), ClapTestHost::Timers::none, ClapTestHost::Fds::offered);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto* const gui = host.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
        ASSERT_NE (gui, nullptr);
        EXPECT_FALSE (gui->create (host.getPlugin(), CLAP_WINDOW_API_X11, false));
        EXPECT_TRUE (host.getFdLoop().getFds().empty());
        EXPECT_EQ (host.getFdLoop().getRefusals(), 0u);
    }
} // namespace
