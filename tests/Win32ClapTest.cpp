/*
 * Loads the CLAP plug-in through ClapTestHost and checks its descriptor, its stereo output, its
 * saved state and its embedded editor. The tests of sound and state make their own hosts, while
 * the editor tests share a fixture that owns a window and a host and fetches the GUI extension
 * before each test. An editor test opens the GUI, then dispatches window messages until the child
 * windows measure what it expects, and compares that with the size the plug-in reports.
 */
#include "TestHost.h"
#include "core/BrindleIdentity.h"
#include "hosts/ClapTestHost.h"
#include "hosts/EditorIdleLoop.h"
#include "hosts/Win32HostWindow.h"
#include "tests/ClapPlugin.h"
#include "tests/Vst3Bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

/* Brindle.clap as a Windows host loads it: with LoadLibrary, its GUI embedded through clap.gui in
   a Win32 window of the host's as an HWND, its messages dispatched by the host's own loop. */
namespace
{
    using namespace std::chrono_literals;
    using Bytes = ClapTestHost::Bytes;
    using Vst3Bundle::Coefficients;
    using Size = std::pair<int, int>;

    // The limit for one wait in dispatchUntil. Callers check what was measured afterwards, so a
    // wait that runs out shows as a failed expectation.
    constexpr auto patience = 5s;
    // The editor's size at scale 1.0; the other sizes here are multiples of it, such as 324 x 1.5
    // = 486 and 140 x 1.5 = 210.
    const Size unscaled (324, 140);

    // Each output takes 0 of its own input and 1 of the other.
    const Coefficients swap{ "0", "1", "1", "0" };

    // Returns empty bytes after a failed save. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    Bytes savedState (ClapTestHost& host)
    {
        const auto state = host.saveState();
        EXPECT_TRUE (state.has_value()) << "the save failed";
        return state.value_or (Bytes{});
    }

    TEST (Win32Clap, TheDescriptorIsTheIdentity)
    {
        const ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& factory = host.getFactory();
        // Exactly one plug-in is expected, which also makes index 0 below valid.
        ASSERT_EQ (factory.get_plugin_count (&factory), 1u);
        const auto* const descriptor = factory.get_plugin_descriptor (&factory, 0);
        ASSERT_NE (descriptor, nullptr);

        EXPECT_STREQ (descriptor->id, BrindleIdentity::clapId);
        EXPECT_STREQ (descriptor->name, BrindleIdentity::name);
        EXPECT_STREQ (descriptor->vendor, BrindleIdentity::vendor);
        EXPECT_STREQ (descriptor->url, BrindleIdentity::webAddress);
        EXPECT_STREQ (descriptor->version, BrindleIdentity::versionString);
    }

    TEST (Win32Clap, TheSwapStateGivesEachOutputTheOtherInputBitExactly)
    {
        // The order matters: the state is loaded first, and CLAP allows processing to start only
        // once the plug-in is active. The block processed below is as long as the maximum given to
        // activate.
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_TRUE (host.loadState (Vst3Bundle::blobOf (swap)));
        constexpr uint32_t frames = 256;
        ASSERT_TRUE (host.activate (48000.0, frames));
        ASSERT_TRUE (host.startProcessing());
        std::vector<float> input[2], output[2]{ std::vector<float> (frames), std::vector<float> (frames) };

        // The channels differ from the first frame, -0.5 against 0.25, so passing the inputs
        // straight through would fail. The values are multiples of 1/256 or 1/8, which a float
        // holds exactly, so the outputs can be compared without a tolerance.
        for (uint32_t i = 0; i < frames; ++i)
        {
            input[0].push_back ((float) i / 256.0f - 0.5f);
            input[1].push_back (0.25f - (float) (i % 7) / 8.0f);
        }

        // Taken after the loop, since push_back may move a vector's samples.
        const float* const inputs[] = { input[0].data(), input[1].data() };
        float* const outputs[] = { output[0].data(), output[1].data() };

        EXPECT_EQ (host.processStereo (inputs, outputs, frames), CLAP_PROCESS_CONTINUE);
        EXPECT_EQ (output[0], input[1]);
        EXPECT_EQ (output[1], input[0]);
    }

    // Brindle.dll's chunk and Brindle.clap's state are one format, so that either reads what the other wrote.
    TEST (Win32ClapState, TheSavedStateIsTheDllsChunkAndALoadedStateComesBack)
    {
        // Identity, swap, and a mix with fractions and a negative. One host and one DLL instance
        // go through all three, so each load has to replace the state before it.
        const Coefficients states[] = { { "1", "0", "0", "1" }, swap, { "0.5", "-0.25", "1.5", "0" } };
        ClapTestHost host (ClapPlugin::path());
        const auto dll = TestHost::createInstance();
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_NE (dll, nullptr);

        for (const auto& coefficients : states)
        {
            SCOPED_TRACE (coefficients[0] + " " + coefficients[1] + " " + coefficients[2] + " "
                          + coefficients[3]);
            dll->setChunk (Vst3Bundle::blobOf (coefficients));
            ASSERT_TRUE (host.loadState (Vst3Bundle::blobOf (coefficients)));
            const auto state = savedState (host);

            EXPECT_EQ (Vst3Bundle::coefficientsOf (state), coefficients);
            EXPECT_EQ (state, dll->getChunk());

            // A second, fresh host, so that what it saves can only have come from the state it was
            // given.
            ClapTestHost other (ClapPlugin::path());
            ASSERT_TRUE (other.isLoaded()) << other.getError();
            ASSERT_TRUE (other.loadState (state));
            EXPECT_EQ (savedState (other), state);
        }
    }

    /** One instance's GUI in a Win32 window of the host's. The host offers its timers, which the
        GUI needs on Linux only. */
    class Win32ClapEditor : public ::testing::Test
    {
    protected:
        // A fatal failure here makes GoogleTest skip the test's body, so the tests use gui and
        // plugin without checking them again.
        void SetUp() override
        {
            ASSERT_TRUE (window.isOpen()) << "no Win32 window could be made";
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            gui = host.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
            ASSERT_NE (gui, nullptr);
            plugin = host.getPlugin();
        }

        /** create, set_scale, set_parent with the window's HWND, show. */
        void openInWindow (double scale)
        {
            // An ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
            // to stop as well. The scale is set before the parent, so the editor is embedded at
            // its final size.
            ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_WIN32, false));
            ASSERT_TRUE (gui->set_scale (plugin, scale));
            clap_window parent{};
            // The api string tells the plug-in which member of the union to read, so it must match
            // the handle set next.
            parent.api = CLAP_WINDOW_API_WIN32;
            parent.win32 = window.getHandle();
            ASSERT_TRUE (gui->set_parent (plugin, &parent));
            ASSERT_TRUE (gui->show (plugin));
        }

        Size reportedSize() const
        {
            uint32_t width = 0, height = 0;
            return gui->get_size (plugin, &width, &height) ? Size ((int) width, (int) height) : Size (0, 0);
        }

        /** The host's message loop until the condition holds; what the window's children measure last. */
        template <typename Condition>
        std::vector<Size> dispatchUntil (Condition&& condition)
        {
            // Messages have to be dispatched on this thread while waiting, or the editor's window
            // would not get to handle them. The sizes are measured afresh afterwards, so after a
            // timeout the caller's failure shows what was really there.
            EditorIdleLoop::runUntil (
                patience,
                [] { Win32HostWindow::dispatchPendingMessages(); },
                condition);
            return window.getChildSizes();
        }

        std::vector<Size> dispatchUntilTheEditorsWindowIs (Size size)
        {
            // Holds only for exactly one child of this size; no child, or a second one, keeps it
            // waiting.
            return dispatchUntil ([&] { return window.getChildSizes() == std::vector<Size>{ size }; });
        }

        // Declared before the host, so it is destroyed after it: a test that stops early still
        // unloads the plug-in while the parent window exists.
        Win32HostWindow window{ 800, 400 };
        ClapTestHost host{ ClapPlugin::path(), ClapTestHost::Timers::offered };
        const clap_plugin_gui* gui = nullptr;
        const clap_plugin* plugin = nullptr;
    };

    TEST_F (Win32ClapEditor, OnlyAnEmbeddedWin32WindowIsOffered)
    {
        const char* api = nullptr;
        // Starts as true so that a call which leaves it untouched fails the check below.
        bool isFloating = true;
        ASSERT_TRUE (gui->get_preferred_api (plugin, &api, &isFloating));
        EXPECT_STREQ (api, CLAP_WINDOW_API_WIN32);
        EXPECT_FALSE (isFloating);

        EXPECT_TRUE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WIN32, false));
        EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_WIN32, true));
        EXPECT_FALSE (gui->is_api_supported (plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_WIN32, true)) << "floating";
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    }

    TEST_F (Win32ClapEditor, OpensAt324x140AndPaintsWithoutAHostTimer)
    {
        ASSERT_NO_FATAL_FAILURE (openInWindow (1.0));
        EXPECT_EQ (reportedSize(), unscaled);
        EXPECT_EQ (dispatchUntilTheEditorsWindowIs (unscaled), std::vector<Size>{ unscaled });
        EXPECT_TRUE (host.getTimers().empty()) << "the host's own loop dispatches JUCE's messages";

        std::vector<uint32_t> pixels;
        dispatchUntil (
            [&]
            {
                // Captured again at each check. An unpainted window has a single colour, so a
                // second distinct value counts as painted.
                pixels = window.captureFirstChild();
                return std::set<uint32_t> (pixels.begin(), pixels.end()).size() > 1;
            });
        EXPECT_EQ (pixels.size(), (size_t) (324 * 140));
        EXPECT_GT (std::set<uint32_t> (pixels.begin(), pixels.end()).size(), 1u) << "a blank window";

        gui->destroy (plugin);
        EXPECT_EQ (dispatchUntil ([&] { return window.getChildSizes().empty(); }), std::vector<Size>{})
            << "the editor's window stays";
    }

    TEST_F (Win32ClapEditor, TheScaleSizesTheEditorAndItsWindow)
    {
        const std::pair<double, Size> scales[] = { { 1.0, { 324, 140 } },
                                                   { 1.5, { 486, 210 } },
                                                   { 2.0, { 648, 280 } } };

        for (const auto& [scale, size] : scales)
        {
            SCOPED_TRACE ("scale " + std::to_string (scale));
            ASSERT_NO_FATAL_FAILURE (openInWindow (scale));
            EXPECT_EQ (reportedSize(), size);
            EXPECT_EQ (dispatchUntilTheEditorsWindowIs (size), std::vector<Size>{ size });
            // Each round needs this, or the next create would meet an open GUI and the next wait a
            // second child.
            gui->destroy (plugin);
            EXPECT_EQ (dispatchUntil ([&] { return window.getChildSizes().empty(); }), std::vector<Size>{});
        }
    }

    TEST_F (Win32ClapEditor, AScaleSetWhileShownResizesTheEditorsWindow)
    {
        ASSERT_NO_FATAL_FAILURE (openInWindow (1.0));
        ASSERT_EQ (dispatchUntilTheEditorsWindowIs (unscaled), std::vector<Size>{ unscaled });

        // Scales count from the unscaled size, not the current one: 1.5 after 2.0 gives 486 x 210,
        // not 972 x 420. No messages are dispatched before reportedSize, so the new size must be
        // reported at once.
        for (const auto& [scale, size] :
             { std::pair (2.0, Size (648, 280)), std::pair (1.5, Size (486, 210)) })
        {
            SCOPED_TRACE ("scale " + std::to_string (scale));
            ASSERT_TRUE (gui->set_scale (plugin, scale));
            EXPECT_EQ (reportedSize(), size);
            EXPECT_EQ (dispatchUntilTheEditorsWindowIs (size), std::vector<Size>{ size });
        }

        // A refused scale must leave the last accepted one in force, here 1.5.
        EXPECT_FALSE (gui->set_scale (plugin, 8.0)) << "no window can sensibly have it";
        EXPECT_EQ (reportedSize(), Size (486, 210));
    }
} // namespace
