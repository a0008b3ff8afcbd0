#include "ClipboardOwner.h"
#include "DesktopTest.h"
#include "RealInput.h"
#include "TabWalk.h"
#include "core/BrindleIdentity.h"
#include "hosts/Lv2TestHost.h"
#include "hosts/XHostWindow.h"
#include "tests/Lv2Bundle.h"
#include "tests/StateBlobBytes.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

// Last: Xlib's macros would break the headers above.
#include "ScopedXResources.h"
#include "XFocus.h"

#include <X11/Xlib.h>

namespace
{
    using namespace std::chrono_literals;

    const std::string pluginUri = BrindleIdentity::lv2Uri;
    // The processor's state is one string property under this key.
    const std::string stateKey = BrindleIdentity::lv2StateKey;
    constexpr uint32_t blockSize = 512;
    constexpr double sampleRate = 44100.0;
    constexpr int editorWidth = 324, editorHeight = 140;
    using EditorSize = std::pair<int, int>;
    // Generous for a slow machine under load; every wait ends as soon as its condition holds.
    constexpr auto patience = std::chrono::milliseconds (10000);

    const auto& m12 = RealInput::fields[1];
    const auto& m21 = RealInput::fields[2];

    const std::string identityState = R"(<BrindleState M11="1" M12="0" M21="0" M22="1"/>)";
    const std::string swapState = R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)";

    /** The state a host restores from a project: the blob as JUCE's base64 text, terminated. */
    Lv2TestHost::StateProperty projectState (const std::string& xml)
    {
        const auto blob = StateBlobBytes::of (xml);
        const auto text = juce::MemoryBlock (blob.data(), blob.size()).toBase64Encoding();
        return { stateKey, LV2_ATOM__String, std::string (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1) };
    }

    /** The four coefficients of the state the host saves now, as "M11=1 M12=0 M21=0 M22=1". */
    std::string savedMatrix (Lv2TestHost& host)
    {
        const auto state = host.saveState();
        const auto property =
            std::find_if (state.begin(), state.end(), [] (const auto& p) { return p.key == stateKey; });

        if (property == state.end())
            return "no state string";

        // The blob's text follows its 8-byte header and ends at the first zero.
        const auto blob = Lv2TestHost::decodeJuceBase64 (property->value);

        if (blob.size() <= 8)
            return "no state blob in \"" + property->value + "\"";

        const std::string text (blob.begin() + 8, std::find (blob.begin() + 8, blob.end(), 0));
        std::string matrix;

        for (const std::string name : { "M11", "M12", "M21", "M22" })
        {
            const auto key = " " + name + "=\"";
            const auto start = text.find (key);
            const auto value = start == std::string::npos
                                   ? std::string ("(missing)")
                                   : text.substr (start + key.size(),
                                                  text.find ('"', start + key.size()) - start - key.size());
            matrix += (matrix.empty() ? "" : " ") + name + "=" + value;
        }

        return matrix;
    }

    using FieldPixels = std::array<XHostWindow::Pixels, RealInput::fields.size()>;

    XHostWindow::Pixels fieldPixels (const XHostWindow& window, const RealInput::Field& field)
    {
        return window.capture (field.x, field.y, field.width, field.height);
    }

    FieldPixels allFieldPixels (const XHostWindow& window)
    {
        FieldPixels pixels;

        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = fieldPixels (window, RealInput::fields[i]);

        return pixels;
    }

    /** The host's editor frame with Brindle's UI embedded, on a real display with real input. */
    class Lv2Editor : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { Lv2Bundle::putOnLv2Path(); }

        void SetUp() override
        {
            if (!RealInput::isAvailable())
                GTEST_SKIP() << "needs an X display and xdotool";

            display = XOpenDisplay (nullptr);
            ASSERT_NE (display, nullptr);
            host = std::make_unique<Lv2TestHost> (pluginUri, sampleRate, blockSize);
            ASSERT_TRUE (host->isLoaded()) << host->getError();
        }

        void TearDown() override
        {
            host.reset();
            window.reset();
            windowManager.reset();

            if (display != nullptr)
                XCloseDisplay (display);
        }

        /** Starts the window manager and waits until it maps new windows, as on a desktop where it
            runs long before any host. */
        void startWindowManager (const std::string& program)
        {
            windowManager = std::make_unique<WindowManager> (program);
            ASSERT_TRUE (windowManager->isRunning()) << windowManager->getError();
        }

        /** A new host window with the UI embedded in it, idled the way Carla idles it (the window's
            events, then the UI's idle) until it shows at the size it asked for. */
        void openEditor (EditorSize size = { editorWidth, editorHeight })
        {
            window = std::make_unique<XHostWindow> (std::max (400, size.first),
                                                    std::max (200, size.second),
                                                    hostFocus);
            ASSERT_TRUE (window->isOpen()) << window->getOpenError();
            const auto* const frame = window.get();
            ASSERT_TRUE (host->openEditor (window->getWindowId(), [frame] { frame->handlePendingEvents(); }))
                << host->getError();
            ASSERT_TRUE (host->idleEditorUntil ([this] { return showsEditor(); }, patience))
                << "the editor did not show";

            // The fields' places are the editor's, so the UI's window must sit in the frame's corner.
            EXPECT_EQ (editorPositionInFrame(), std::make_pair (0, 0));
            EXPECT_EQ (host->getRequestedEditorSize(), size);
            EXPECT_EQ (editorWindowSize(), size);
        }

        void closeEditor()
        {
            host->closeEditor();
            window.reset();
        }

        /** The four fields once two captures 100 ms of idling apart agree. */
        FieldPixels settledFields()
        {
            auto last = allFieldPixels (*window);
            const auto end = std::chrono::steady_clock::now() + patience;

            while (std::chrono::steady_clock::now() < end)
            {
                host->idleEditorFor (100ms);
                auto next = allFieldPixels (*window);

                if (next == last)
                    break;

                last = std::move (next);
            }

            return last;
        }

        /** Clicks the field, then idles until its text editor shows and the X focus has settled
            where the host leaves it once it and a window manager have handled the click. */
        void clickField (const RealInput::Field& field)
        {
            const auto before = settledFields();
            const auto index = (size_t) (&field - RealInput::fields.data());
            ASSERT_TRUE (RealInput::click (window->getWindowId(), field));
            ASSERT_TRUE (host->idleEditorUntil ([&] { return fieldPixels (*window, field) != before[index]; },
                                                patience))
                << field.name << " did not open its editor";
            ASSERT_TRUE (
                host->idleEditorUntil (XFocus::hasSettled (display, window->getWindowId(), hostFocus),
                                       patience))
                << "the X focus did not settle where the host leaves it";
        }

        /** Typed keys; idles until the field being edited shows something new. */
        void type (const RealInput::Field& field, const std::string& text)
        {
            const auto before = fieldPixels (*window, field);
            ASSERT_TRUE (RealInput::type (text));
            EXPECT_TRUE (
                host->idleEditorUntil ([&] { return fieldPixels (*window, field) != before; }, patience))
                << "typing " << text << " changed nothing in " << field.name;
        }

        /** Idles until the saved state holds the matrix; false if it did not within the patience. */
        bool idleUntilSaved (const std::string& matrix)
        {
            return host->idleEditorUntil ([&] { return savedMatrix (*host) == matrix; }, patience);
        }

        /** The size of the UI's own X window. */
        EditorSize editorWindowSize() const
        {
            XWindowAttributes attributes{};

            if (XGetWindowAttributes (display, host->getEditorWindow(), &attributes) == 0)
                return { -1, -1 };

            return { attributes.width, attributes.height };
        }

        std::unique_ptr<WindowManager> windowManager;
        std::unique_ptr<XHostWindow> window;
        std::unique_ptr<Lv2TestHost> host;
        XHostWindow::Focus hostFocus = XHostWindow::Focus::passesItOn;

    private:
        bool showsEditor() const
        {
            for (const auto& [x, y] :
                 { std::make_pair (0, 0), std::make_pair (editorWidth - 1, editorHeight - 1) })
            {
                const auto pixel = window->capture (x, y, 1, 1);

                if (pixel.rgb.empty() || pixel.getRgb (0, 0) == XHostWindow::backgroundRgb)
                    return false;
            }

            return true;
        }

        /** The UI window's place in the frame; (-1, -1) when the frame is not its parent. */
        std::pair<int, int> editorPositionInFrame() const
        {
            Window root{}, parent{}, *children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, host->getEditorWindow(), &root, &parent, &children, &count) == 0)
                return { -1, -1 };

            if (children != nullptr)
                XFree (children);

            XWindowAttributes attributes{};

            if (parent != window->getWindowId()
                || XGetWindowAttributes (display, host->getEditorWindow(), &attributes) == 0)
                return { -1, -1 };

            return { attributes.x, attributes.y };
        }

        Display* display = nullptr;
    };

    /** The same on each desktop: every window manager, and none, with every host's way with the focus. */
    class Lv2EditorOnADesktop : public Lv2Editor, public ::testing::WithParamInterface<Desktop>
    {
    protected:
        void SetUp() override
        {
            Lv2Editor::SetUp();

            if (IsSkipped() || HasFatalFailure())
                return;

            const std::string program = GetParam().windowManager;

            if (!program.empty() && !isInstalled (program))
                GTEST_SKIP() << program << " is not installed";

            // On a desktop the window manager is there before the host opens its frame.
            ASSERT_NO_FATAL_FAILURE (startWindowManager (program));
            hostFocus = GetParam().hostFocus;
            ASSERT_NO_FATAL_FAILURE (openEditor());
        }
    };

    TEST_P (Lv2EditorOnADesktop, AClickTypingAndReturnSetTheCoefficientInTheSavedState)
    {
        ASSERT_NO_FATAL_FAILURE (clickField (m12));
        ASSERT_NO_FATAL_FAILURE (type (m12, "0.25"));
        ASSERT_TRUE (RealInput::key ("Return"));

        EXPECT_TRUE (idleUntilSaved ("M11=1 M12=0.25 M21=0 M22=1")) << savedMatrix (*host);
    }

    TEST_P (Lv2EditorOnADesktop, TabAndShiftTabWalkTheFieldsCommittingEachText)
    {
        ASSERT_NO_FATAL_FAILURE (clickField (RealInput::fields[0]));

        for (const auto& step : TabWalk::steps)
        {
            const auto& field = RealInput::fields[step.field];
            ASSERT_NO_FATAL_FAILURE (type (field, step.typed));
            ASSERT_TRUE (RealInput::key (step.key));
            const auto expected = StateBlobBytes::matrixText (step.expected);
            EXPECT_TRUE (idleUntilSaved (expected)) << "after " << step.typed << " and " << step.key << " in "
                                                    << field.name << ": " << savedMatrix (*host);
        }
    }

    INSTANTIATE_TEST_SUITE_P (HostsAndWindowManagers,
                              Lv2EditorOnADesktop,
                              DesktopTest::everyHostFocus(),
                              DesktopTest::nameOf);

    // The host's ui:scaleFactor wins; without one, the desktop's X resources give the factor.
    TEST_F (Lv2Editor, TheHostsOrElseTheDesktopsScaleFactorSizesTheEditor)
    {
        const struct
        {
            std::optional<float> hostFactor;
            const char* resources;
            EditorSize size;
        } rows[] = { { {}, "", { 324, 140 } },
                     { 1.5f, "", { 486, 210 } },
                     { 2.0f, "", { 648, 280 } },
                     { {}, "Xft.dpi:\t192\n", { 648, 280 } },
                     { 1.0f, "Xft.dpi:\t192\n", { 324, 140 } },
                     { 1.5f, "Xft.dpi:\t192\n", { 486, 210 } } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (row.resources) + " "
                          + std::to_string (row.hostFactor.value_or (0.0f)));
            const ScopedXResources resources (row.resources);
            host = std::make_unique<Lv2TestHost> (pluginUri, sampleRate, blockSize);

            if (row.hostFactor)
            {
                ASSERT_TRUE (host->setEditorScaleFactor (*row.hostFactor));
            }

            ASSERT_NO_FATAL_FAILURE (openEditor (row.size));
            closeEditor();
        }
    }

    // A factor set on the open UI, as when the host's window moves to another screen.
    TEST_F (Lv2Editor, AScaleFactorSetWhileItIsOpenResizesIt)
    {
        ASSERT_NO_FATAL_FAILURE (openEditor());

        for (const auto& [factor, size] :
             { std::pair (2.0f, EditorSize (648, 280)), std::pair (1.5f, EditorSize (486, 210)) })
        {
            SCOPED_TRACE (factor);
            ASSERT_TRUE (host->setEditorScaleFactor (factor));
            EXPECT_EQ (host->getRequestedEditorSize(), size);
            EXPECT_TRUE (host->idleEditorUntil ([&] { return editorWindowSize() == size; }, patience));
        }

        EXPECT_FALSE (host->setEditorScaleFactor (8.0f)) << "a factor no window can have";
        EXPECT_EQ (host->getRequestedEditorSize(), EditorSize (486, 210));
    }

    TEST_F (Lv2Editor, AStateRestoredWhileItIsOpenShowsAsInAFreshEditor)
    {
        ASSERT_TRUE (host->restoreState ({ projectState (swapState) }));
        ASSERT_NO_FATAL_FAILURE (openEditor());
        const auto swapped = settledFields();
        closeEditor();

        ASSERT_TRUE (host->restoreState ({ projectState (identityState) }));
        ASSERT_NO_FATAL_FAILURE (openEditor());
        const auto identity = settledFields();

        for (size_t i = 0; i < identity.size(); ++i)
            EXPECT_NE (identity[i], swapped[i])
                << RealInput::fields[i].name << " looks the same in both states";

        ASSERT_TRUE (host->restoreState ({ projectState (swapState) }));
        host->idleEditorUntil ([&] { return allFieldPixels (*window) == swapped; }, patience);
        const auto restored = settledFields();

        for (size_t i = 0; i < restored.size(); ++i)
            EXPECT_EQ (restored[i], swapped[i])
                << RealInput::fields[i].name << " does not show the restored state";
    }

    TEST_F (Lv2Editor, TextBeingTypedSurvivesAStateRestoredMeanwhile)
    {
        ASSERT_NO_FATAL_FAILURE (openEditor());
        ASSERT_NO_FATAL_FAILURE (clickField (m12));
        ASSERT_TRUE (RealInput::type ("0.25"));

        // The host restores a project while the user types; the other fields show it.
        const auto typing = settledFields();
        ASSERT_TRUE (host->restoreState ({ projectState (swapState) }));
        EXPECT_TRUE (host->idleEditorUntil (
            [&]
            {
                const auto now = allFieldPixels (*window);
                return now[0] != typing[0] && now[2] != typing[2] && now[3] != typing[3];
            },
            patience))
            << "m11, m21 and m22 do not show the restored state";

        ASSERT_TRUE (RealInput::key ("Return"));
        EXPECT_TRUE (idleUntilSaved ("M11=0 M12=0.25 M21=1 M22=0")) << savedMatrix (*host);
    }

    TEST_F (Lv2Editor, AHugePasteKeepsEveryIdleShortAndOnlyItsFirst64CharactersCount)
    {
        struct PasteCase
        {
            const char* name;
            std::string text;
            std::string m21;
        };

        // 100,000 characters each. Whole, the second would be infinite; its first 64 are 1e63.
        const PasteCase cases[] = { { "thirds", "0." + std::string (99998, '3'), "0.333333333" },
                                    { "one-and-zeros", "1" + std::string (99999, '0'), "1e+063" } };
        const TempFolder temp;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const auto file = temp.write (juce::String (c.name) + ".txt", c.text);
            ASSERT_EQ (file.getSize(), 100000);
            const ClipboardOwner clipboard (file.getFullPathName().toStdString());
            ASSERT_TRUE (clipboard.isServing()) << clipboard.getError();
            ASSERT_NO_FATAL_FAILURE (openEditor());
            ASSERT_NO_FATAL_FAILURE (clickField (m21));
            host->takeLongestEditorIdle();

            ASSERT_TRUE (RealInput::key ("ctrl+v"));
            host->idleEditorFor (500ms);
            ASSERT_TRUE (RealInput::key ("Return"));
            EXPECT_TRUE (idleUntilSaved ("M11=1 M12=0 M21=" + c.m21 + " M22=1")) << savedMatrix (*host);

            const auto longest =
                std::chrono::duration<double, std::milli> (host->takeLongestEditorIdle()).count();
            RecordProperty (std::string ("longestIdleMilliseconds-") + c.name, std::to_string (longest));
            EXPECT_LT (longest, 100.0) << "the longest idle took " << longest << " ms";

            closeEditor();
            ASSERT_TRUE (host->restoreState ({ projectState (identityState) }));
        }
    }
} // namespace
