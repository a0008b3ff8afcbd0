#include "DesktopTest.h"
#include "TabWalk.h"
#include "Vst3ViewSize.h"
#include "hosts/Vst3TestHost.h"
#include "tests/Vst3Bundle.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "ScopedXResources.h"
#include "XFocus.h"

#include <X11/Xlib.h>

// How gtest shows a capture in a failure (it finds this through XHostWindow's namespace): its size
// and a checksum of its pixels, which tell equal captures from different ones.
void PrintTo (const XHostWindow::Pixels& pixels, std::ostream* out)
{
    uint32_t checksum = 2166136261u;

    for (const auto rgb : pixels.rgb)
        checksum = (checksum ^ rgb) * 16777619u;

    *out << pixels.width << "x" << pixels.height << " pixels, checksum " << std::hex << checksum << std::dec;
}

namespace
{
    using namespace std::chrono_literals;
    using Vst3Bundle::blobOf;
    using Vst3Bundle::Coefficients;
    using Vst3Bundle::coefficientsOf;

    constexpr auto patience = 5s;

    const Coefficients identity{ "1", "0", "0", "1" };
    const Coefficients swap{ "0", "1", "1", "0" };

    /** The editor of one instance in a host window, under the window manager the parameter names
        (none for ""), started before the host window as on a desktop. */
    class Vst3Editor : public DesktopTest
    {
    protected:
        void SetUp() override
        {
            DesktopTest::SetUp();

            if (!mayGoOn())
                return;
            host = std::make_unique<Vst3TestHost> (Vst3Bundle::path());
            ASSERT_TRUE (host->isLoaded()) << host->getError();
            host->setHostWindowFocus (hostFocus());
            openEditor();
        }

        void TearDown() override
        {
            host.reset();
            DesktopTest::TearDown();
        }

        void openEditor() const
        {
            ASSERT_TRUE (host->openEditor()) << host->getError();
            ASSERT_TRUE (host->idleUntilPainted (patience)) << "the view did not paint";
        }

        XHostWindow::Pixels pixelsOf (const RealInput::Field& f) const
        {
            return host->getHostWindow().capture (f.x, f.y, f.width, f.height);
        }

        /** What the four fields show once the view has stopped changing, in Tab order. */
        std::vector<XHostWindow::Pixels> settledFields() const
        {
            std::vector<XHostWindow::Pixels> pixels;

            for (const auto& f : RealInput::fields)
                pixels.push_back (host->idleUntilSettled (f.x, f.y, f.width, f.height, 2s));

            return pixels;
        }

        /** A click on the field; then the host idles until the field's editor shows and the focus,
            whatever the window manager and the host did with it, has settled. */
        void click (const RealInput::Field& field) const
        {
            const auto before = pixelsOf (field);
            ASSERT_TRUE (RealInput::click (host->getHostWindow().getWindowId(), field));
            EXPECT_TRUE (host->idleUntil ([&] { return pixelsOf (field) != before; }, patience))
                << "clicking " << field.name << " showed no editor";

            EXPECT_TRUE (host->idleUntil (
                XFocus::hasSettled (display.get(), host->getHostWindow().getWindowId(), hostFocus()),
                patience))
                << "the X focus did not settle where the host leaves it";
        }

        /** Typed keys; the host idles until the field being edited shows something new. */
        void type (const RealInput::Field& field, const std::string& text) const
        {
            const auto before = pixelsOf (field);
            ASSERT_TRUE (RealInput::type (text));
            EXPECT_TRUE (host->idleUntil ([&] { return pixelsOf (field) != before; }, patience))
                << "typing " << text << " changed nothing in " << field.name;
            host->idleFor (100ms);
        }

        void key (const std::string& keys) const { ASSERT_TRUE (RealInput::key (keys)); }

        /** Idles until the state read back holds the coefficients, or gives up; what it read last. */
        Coefficients idleUntilTheStateHolds (const Coefficients& expected) const
        {
            Coefficients last;
            host->idleUntil (
                [&]
                {
                    last = coefficientsOf (host->getState());
                    return last == expected;
                },
                patience);
            return last;
        }

        std::unique_ptr<Vst3TestHost> host;
    };

    const auto& m11 = RealInput::fields[0];
    const auto& m12 = RealInput::fields[1];

    TEST_P (Vst3Editor, AClickTypingAndReturnSetACoefficient)
    {
        click (m12);
        type (m12, "0.25");
        key ("Return");

        const Coefficients expected{ "1", "0.25", "0", "1" };
        EXPECT_EQ (idleUntilTheStateHolds (expected), expected);
    }

    TEST_P (Vst3Editor, TabAndShiftTabWalkTheFieldsCommittingEachText)
    {
        click (m11);

        for (const auto& step : TabWalk::steps)
        {
            type (RealInput::fields[step.field], step.typed);
            key (step.key);
            EXPECT_EQ (idleUntilTheStateHolds (step.expected), step.expected)
                << "after " << step.typed << " and " << step.key << " in "
                << RealInput::fields[step.field].name;
        }
    }

    INSTANTIATE_TEST_SUITE_P (HostsAndWindowManagers,
                              Vst3Editor,
                              DesktopTest::everyHostFocus(),
                              DesktopTest::nameOf);

    class Vst3EditorOnADesktop : public Vst3Editor
    {
    };

    TEST_P (Vst3EditorOnADesktop, AFieldBeingEditedKeepsItsTypedTextThroughARestore)
    {
        click (m12);
        type (m12, "0.25");

        // The other fields show the restored state once the editor has taken it.
        const auto m11Before = pixelsOf (m11);
        ASSERT_TRUE (host->setState (blobOf (swap))) << host->getError();
        EXPECT_TRUE (host->idleUntil ([&] { return pixelsOf (m11) != m11Before; }, patience))
            << "m11 did not show the restored state";
        key ("Return");

        const Coefficients expected{ "0", "0.25", "1", "0" };
        EXPECT_EQ (idleUntilTheStateHolds (expected), expected);
    }

    INSTANTIATE_TEST_SUITE_P (WindowManagers,
                              Vst3EditorOnADesktop,
                              DesktopTest::windowManagers(),
                              DesktopTest::nameOf);

    /** The same on a server without a window manager, for what does not depend on one. */
    class Vst3EditorOnABareServer : public Vst3Editor
    {
    };

    TEST_P (Vst3EditorOnABareServer, TheViewEmbedsAtItsSizeAndUsesTheHostsRunLoopUntilRemoved)
    {
        EXPECT_EQ (host->getViewSize(), (std::pair<int, int>{ 324, 140 }));
        EXPECT_EQ (host->getHostWindow().getChildSizes(), (std::vector<std::pair<int, int>>{ { 324, 140 } }));
        EXPECT_GT (host->getRegisteredFdCount(), 0u) << "the view registered nothing with the run loop";

        host->closeEditor();
        EXPECT_EQ (host->getRegisteredFdCount(), 0u);
    }

    // Carla makes the view once, when it loads the plug-in, before a project's state arrives.
    TEST_P (Vst3EditorOnABareServer, AStateRestoredAfterTheViewWasAttachedShowsInItsFields)
    {
        const auto before = settledFields();
        ASSERT_TRUE (host->setState (blobOf (swap))) << host->getError();
        EXPECT_TRUE (host->idleUntil ([&] { return pixelsOf (m11) != before[0]; }, patience))
            << "m11 did not change";
        const auto restored = settledFields();
        EXPECT_NE (restored, before);

        host->closeEditor();
        openEditor();
        EXPECT_EQ (restored, settledFields()) << "a view made after the restore shows other fields";
        EXPECT_EQ (coefficientsOf (host->getState()), swap);
    }

    using Vst3ViewSize::Size;

    TEST_P (Vst3EditorOnABareServer, TheHostsContentScaleFactorScalesTheViewAndItsWindow)
    {
        const std::pair<float, Size> rows[] = { { 1.5f, { 486, 210 } },
                                                { 2.0f, { 648, 280 } },
                                                { 1.0f, { 324, 140 } } };

        for (const auto& [factor, size] : rows)
            Vst3ViewSize::expectTheFactorToGive (*host, factor, size, patience);
    }

    INSTANTIATE_TEST_SUITE_P (NoWindowManager,
                              Vst3EditorOnABareServer,
                              DesktopTest::noWindowManager(),
                              DesktopTest::nameOf);

    /** A desktop whose X resources ask for twice the pixels, and a host that names no factor. */
    class Vst3EditorAtTwiceTheDensity : public AtTwiceTheDensity<Vst3Editor>
    {
    };

    TEST_P (Vst3EditorAtTwiceTheDensity, AClickAndTypingLandInTheFieldClicked)
    {
        const auto m21 = RealInput::fields[2].scaled (2);
        click (m21);
        type (m21, "-2");
        key ("Return");

        const Coefficients expected{ "1", "0", "-2", "1" };
        EXPECT_EQ (idleUntilTheStateHolds (expected), expected);
    }

    INSTANTIATE_TEST_SUITE_P (WindowManagers,
                              Vst3EditorAtTwiceTheDensity,
                              DesktopTest::windowManagers(),
                              DesktopTest::nameOf);

    /** The same on a server without a window manager, for the sizes, which do not depend on one. */
    class Vst3ViewAtTwiceTheDensityOnABareServer : public Vst3EditorAtTwiceTheDensity
    {
    };

    TEST_P (Vst3ViewAtTwiceTheDensityOnABareServer, TheViewTakesTheDesktopsFactorUntilTheHostNamesOne)
    {
        EXPECT_EQ (host->getViewSize(), (std::pair<int, int>{ 648, 280 }));
        EXPECT_EQ (host->getHostWindow().getChildSizes(), (std::vector<std::pair<int, int>>{ { 648, 280 } }));
        Vst3ViewSize::expectTheFactorToGive (*host, 1.0f, { 324, 140 }, patience);
    }

    INSTANTIATE_TEST_SUITE_P (NoWindowManager,
                              Vst3ViewAtTwiceTheDensityOnABareServer,
                              DesktopTest::noWindowManager(),
                              DesktopTest::nameOf);

    TEST (Vst3Host, AudioGoesThroughTheMatrixOfTheRestoredState)
    {
        const Coefficients states[] = { identity,
                                        swap,
                                        { "0.5", "0.5", "0.5", "0.5" },
                                        { "-1", "0", "0.25", "2" } };
        std::array<std::vector<float>, 2> input;

        for (int i = 0; i < 256; ++i)
        {
            input[0].push_back ((float) i / 256.0f - 0.5f);
            input[1].push_back (0.25f - (float) (i % 7) / 8.0f);
        }

        Vst3TestHost host (Vst3Bundle::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();

        for (const auto& state : states)
        {
            ASSERT_TRUE (host.setState (blobOf (state))) << host.getError();
            const auto output = host.process (input);
            ASSERT_EQ (output[0].size(), input[0].size()) << host.getError();

            // What the matrix gives, computed as the plug-in does: in double, rounded once.
            const auto m = [&state] (size_t k) { return std::stod (state[k]); };
            std::array<std::vector<float>, 2> expected;

            for (size_t i = 0; i < input[0].size(); ++i)
            {
                const double l = input[0][i], r = input[1][i];
                expected[0].push_back ((float) (m (0) * l + m (1) * r));
                expected[1].push_back ((float) (m (3) * r + m (2) * l));
            }

            EXPECT_EQ (output, expected) << "state M11=" << state[0] << " M12=" << state[1]
                                         << " M21=" << state[2] << " M22=" << state[3];
        }
    }
} // namespace
