#include "DesktopTest.h"
#include "RealInput.h"
#include "TabWalk.h"
#include "hosts/ClapTestHost.h"
#include "hosts/XHostWindow.h"
#include "tests/ClapPlugin.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "XFocus.h"

/* Brindle.clap's editor typed into as users do: real clicks and keys from xdotool, in host windows
   that pass the focus on to it as Carla does, keep it or take it back, under each window manager,
   with the host offering timer-support alone, posix-fd-support besides, or posix-fd-support that
   refuses every descriptor. */
namespace
{
    using namespace std::chrono_literals;
    using Fds = ClapTestHost::Fds;
    using EditorSize = std::pair<int, int>;
    using StateBlobBytes::matrixText;
    // Generous for a slow machine under load; every wait ends as soon as its condition holds.
    constexpr auto patience = 10000ms;

    const struct HostOffer
    {
        const char* name;
        Fds fds;
    } hostOffers[] = { { "timer-support alone", Fds::none },
                       { "timer-support and posix-fd-support", Fds::offered },
                       { "posix-fd-support refusing every descriptor", Fds::refused } };

    class ClapEditorTyping : public DesktopTest
    {
    protected:
        void TearDown() override
        {
            closeEditor();
            DesktopTest::TearDown();
        }

        /** A new host window and instance with the editor shown and painted in it at the scale;
            the descriptors registered as the host's offer has it. */
        void openEditor (const HostOffer& offer, double scale = 1.0)
        {
            window = std::make_unique<XHostWindow> (800, 400, hostFocus());
            ASSERT_TRUE (window->isOpen()) << window->getOpenError();
            host =
                std::make_unique<ClapTestHost> (ClapPlugin::path(), ClapTestHost::Timers::offered, offer.fds);
            ASSERT_TRUE (host->isLoaded()) << host->getError();
            plugin = host->getPlugin();
            gui = host->getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
            ASSERT_NE (gui, nullptr);

            ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
            ASSERT_TRUE (gui->set_scale (plugin, scale));
            clap_window parent{};
            parent.api = CLAP_WINDOW_API_X11;
            parent.x11 = window->getWindowId();
            ASSERT_TRUE (gui->set_parent (plugin, &parent));
            ASSERT_TRUE (gui->show (plugin));

            const auto size = EditorSize ((int) (324 * scale), (int) (140 * scale));
            uint32_t width = 0, height = 0;
            ASSERT_TRUE (gui->get_size (plugin, &width, &height));
            EXPECT_EQ (EditorSize ((int) width, (int) height), size) << "get_size";
            EXPECT_TRUE (
                runUntil ([&] { return window->getChildSizes() == std::vector<EditorSize>{ size }; }))
                << "the editor's X window is not " << size.first << " x " << size.second;
            EXPECT_TRUE (runUntil ([&] { return isPainted (size); })) << "the editor did not paint";

            const auto& loop = host->getFdLoop();
            EXPECT_EQ (loop.getFds().empty(), offer.fds != Fds::offered) << "the descriptors registered";
            EXPECT_EQ (loop.getRefusals() > 0, offer.fds == Fds::refused) << "the descriptors refused";
        }

        void closeEditor()
        {
            if (host != nullptr && gui != nullptr)
                gui->destroy (plugin);

            host.reset();
            window.reset();
            gui = nullptr;
        }

        /** The host's main loop (its window's events, the plug-in's descriptors, its timers) until
            the condition holds; false if it did not within the patience. */
        bool runUntil (const std::function<bool()>& condition)
        {
            for (const auto end = std::chrono::steady_clock::now() + patience;
                 std::chrono::steady_clock::now() < end;)
            {
                window->handlePendingEvents();
                host->waitForFds (5ms);
                host->fireTimers();

                if (condition())
                    return true;
            }

            return false;
        }

        void runFor (std::chrono::milliseconds time)
        {
            const auto end = std::chrono::steady_clock::now() + time;
            runUntil ([end] { return std::chrono::steady_clock::now() >= end; });
        }

        XHostWindow::Pixels pixelsOf (const RealInput::Field& field) const
        {
            return window->capture (field.x, field.y, field.width, field.height);
        }

        /** What the field shows once two captures 100 ms of the loop apart agree. */
        XHostWindow::Pixels settledPixelsOf (const RealInput::Field& field)
        {
            auto last = pixelsOf (field);
            runUntil (
                [&]
                {
                    runFor (100ms);
                    auto next = pixelsOf (field);
                    std::swap (next, last);
                    return next == last;
                });
            return last;
        }

        /** A click on the field; then the loop runs until the field's editor shows and the X
            focus, whatever the window manager and the host did with it, has settled. */
        void click (const RealInput::Field& field)
        {
            const auto before = pixelsOf (field);
            ASSERT_TRUE (RealInput::click (window->getWindowId(), field));
            EXPECT_TRUE (runUntil ([&] { return pixelsOf (field) != before; }))
                << "clicking " << field.name << " showed no editor";
            EXPECT_TRUE (runUntil (XFocus::hasSettled (display.get(), window->getWindowId(), hostFocus())))
                << "the X focus did not settle where the host leaves it";
        }

        /** Typed keys; the loop runs until the field being edited shows something new. */
        void type (const RealInput::Field& field, const std::string& text)
        {
            const auto before = pixelsOf (field);
            ASSERT_TRUE (RealInput::type (text));
            EXPECT_TRUE (runUntil ([&] { return pixelsOf (field) != before; }))
                << "typing " << text << " changed nothing in " << field.name;
            runFor (100ms);
        }

        /** The coefficients of the state the plug-in saves now, as "M11=1 M12=0 M21=0 M22=1". */
        std::string savedMatrix() const
        {
            const auto state = host->saveState();
            return state ? matrixText (StateBlobBytes::coefficientsOf (*state)) : "no state saved";
        }

        /** Runs the loop until the saved state holds the matrix, or gives up; what it read last. */
        std::string runUntilSaved (const std::string& expected)
        {
            std::string last;
            runUntil (
                [&]
                {
                    last = savedMatrix();
                    return last == expected;
                });
            return last;
        }

        std::unique_ptr<XHostWindow> window;
        std::unique_ptr<ClapTestHost> host;
        const clap_plugin* plugin = nullptr;
        const clap_plugin_gui* gui = nullptr;

    private:
        /** Whether the editor has painted its corners over the window's black. */
        bool isPainted (EditorSize size) const
        {
            const auto pixels = window->capture (0, 0, size.first, size.second);
            return !pixels.rgb.empty() && pixels.getRgb (0, 0) != XHostWindow::backgroundRgb
                   && pixels.getRgb (size.first - 1, size.second - 1) != XHostWindow::backgroundRgb;
        }
    };

    const auto& m11 = RealInput::fields[0];
    const auto& m12 = RealInput::fields[1];
    const auto& m21 = RealInput::fields[2];

    TEST_P (ClapEditorTyping, AClickTypingAndReturnSetACoefficient)
    {
        for (const auto& offer : hostOffers)
        {
            SCOPED_TRACE (offer.name);
            ASSERT_NO_FATAL_FAILURE (openEditor (offer));
            ASSERT_NO_FATAL_FAILURE (click (m12));
            ASSERT_NO_FATAL_FAILURE (type (m12, "0.25"));
            ASSERT_TRUE (RealInput::key ("Return"));

            EXPECT_EQ (runUntilSaved ("M11=1 M12=0.25 M21=0 M22=1"), "M11=1 M12=0.25 M21=0 M22=1");
            closeEditor();
        }
    }

    TEST_P (ClapEditorTyping, TabAndShiftTabWalkTheFieldsCommittingEachText)
    {
        for (const auto& offer : hostOffers)
        {
            SCOPED_TRACE (offer.name);
            ASSERT_NO_FATAL_FAILURE (openEditor (offer));
            ASSERT_NO_FATAL_FAILURE (click (m11));

            for (const auto& step : TabWalk::steps)
            {
                const auto& field = RealInput::fields[step.field];
                ASSERT_NO_FATAL_FAILURE (type (field, step.typed));
                ASSERT_TRUE (RealInput::key (step.key));
                const auto expected = matrixText (step.expected);
                EXPECT_EQ (runUntilSaved (expected), expected)
                    << "after " << step.typed << " and " << step.key << " in " << field.name;
            }

            closeEditor();
        }
    }

    // Keys typed once the edit has ended must not reach the field any more.
    TEST_P (ClapEditorTyping, AClickIntoTheHostsOwnAreaEndsTheEditKeepingItsText)
    {
        const RealInput::Field hostsOwnArea{ "the host's own area", 560, 280, 80, 40 };
        ASSERT_NO_FATAL_FAILURE (openEditor (hostOffers[1]));
        ASSERT_NO_FATAL_FAILURE (click (m12));
        ASSERT_NO_FATAL_FAILURE (type (m12, "0.25"));
        ASSERT_TRUE (RealInput::click (window->getWindowId(), hostsOwnArea));

        EXPECT_EQ (runUntilSaved ("M11=1 M12=0.25 M21=0 M22=1"), "M11=1 M12=0.25 M21=0 M22=1");
        const auto ended = settledPixelsOf (m12);
        ASSERT_TRUE (RealInput::type ("9"));
        runFor (300ms);
        EXPECT_EQ (savedMatrix(), "M11=1 M12=0.25 M21=0 M22=1");
        EXPECT_EQ (pixelsOf (m12), ended) << "a key typed after the edit ended changed m12";
    }

    INSTANTIATE_TEST_SUITE_P (HostsAndWindowManagers,
                              ClapEditorTyping,
                              DesktopTest::everyHostFocus(),
                              DesktopTest::nameOf);

    class ClapEditorOnADesktop : public ClapEditorTyping
    {
    };

    // At twice the size every field is at twice its place, and a click there must reach it.
    TEST_P (ClapEditorOnADesktop, AtScaleTwoTheWindowIs648By280AndAClickAndTypingLandInTheFieldClicked)
    {
        const auto field = m21.scaled (2);

        for (const auto& offer : hostOffers)
        {
            SCOPED_TRACE (offer.name);
            ASSERT_NO_FATAL_FAILURE (openEditor (offer, 2.0));
            ASSERT_NO_FATAL_FAILURE (click (field));
            ASSERT_NO_FATAL_FAILURE (type (field, "-2"));
            ASSERT_TRUE (RealInput::key ("Return"));

            EXPECT_EQ (runUntilSaved ("M11=1 M12=0 M21=-2 M22=1"), "M11=1 M12=0 M21=-2 M22=1");
            closeEditor();
        }
    }

    INSTANTIATE_TEST_SUITE_P (WindowManagers,
                              ClapEditorOnADesktop,
                              DesktopTest::windowManagers(),
                              DesktopTest::nameOf);
} // namespace
