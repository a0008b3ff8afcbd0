/*
 * Opens and closes the VST3 editor ten times in one host on a real X display, typing a number into
 * the same field each time. Each step waits for a visible result before the next: the paint, the
 * opened field, then the new value in the saved state. X errors are counted once, after the last
 * round.
 */
#include "RealInput.h"
#include "XErrorCount.h"
#include "hosts/Vst3TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
    using namespace std::chrono_literals;

    // Built from the whole range, so zero bytes in the state do not cut the text short for find.
    std::string stateText (Vst3TestHost& host)
    {
        const auto state = host.getState();
        return { state.begin(), state.end() };
    }

    TEST (BareDisplayVst3, TheEditorOpensTakesTypingAndClosesTenTimesWithoutAnXError)
    {
        if (!RealInput::isAvailable())
            GTEST_SKIP() << "needs an X display and xdotool";

        Vst3TestHost host (BRINDLE_VST3_BUNDLE);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& field = RealInput::fields[1];

        for (int round = 0; round < 10; ++round)
        {
            ASSERT_TRUE (host.openEditor()) << "round " << round << ": " << host.getError();
            ASSERT_TRUE (host.idleUntilPainted (5s)) << "round " << round;

            const auto& window = host.getHostWindow();
            // Taken before the click, so that any change in the field's pixels shows its editor
            // has opened and can take the keys.
            const auto before = window.capture (field.x, field.y, field.width, field.height);
            ASSERT_TRUE (RealInput::click (window.getWindowId(), field));
            EXPECT_TRUE (host.idleUntil (
                [&] { return window.capture (field.x, field.y, field.width, field.height) != before; },
                5s))
                << "round " << round << ": the click showed no editor";

            // Runs from 2 to 11, so no round can be satisfied by the value an earlier one left.
            // The closing quote in the search keeps a longer number from matching.
            const auto typed = std::to_string (round + 2);
            ASSERT_TRUE (RealInput::type (typed));
            ASSERT_TRUE (RealInput::key ("Return"));
            EXPECT_TRUE (host.idleUntil (
                [&] { return stateText (host).find ("M12=\"" + typed + "\"") != std::string::npos; },
                5s))
                << "round " << round << ": " << stateText (host);

            host.closeEditor();
            host.idle();
        }

        EXPECT_EQ (XErrorCount::errors(), 0);
    }
} // namespace
