#include "RealInput.h"
#include "TestHost.h"
#include "XErrorCount.h"
#include "hosts/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace
{
    std::string chunkText (const VstInstance& instance)
    {
        const auto chunk = instance.getChunk();
        return { chunk.begin(), chunk.end() };
    }

    TEST (BareDisplayVst2, TheEditorOpensTakesTypingAndClosesTenTimesWithoutAnXError)
    {
        if (!RealInput::isAvailable())
            GTEST_SKIP() << "needs an X display and xdotool";

        const auto instance = TestHost::createInstance();

        for (int round = 0; round < 10; ++round)
        {
            const VstEditorWindow editor (*instance);
            ASSERT_TRUE (editor.isOpen()) << editor.getOpenError();
            ASSERT_TRUE (editor.idleUntilPainted (std::chrono::seconds (2))) << "round " << round;

            // Round 0 types 2 and round 9 types 11, so a chunk left over from the previous round
            // does not match.
            const auto typed = std::to_string (round + 2);
            ASSERT_TRUE (RealInput::click (editor.getHostWindow().getWindowId(), RealInput::fields[1]));
            editor.idleFor (std::chrono::milliseconds (100));
            ASSERT_TRUE (RealInput::type (typed));
            ASSERT_TRUE (RealInput::key ("Return"));
            editor.idleFor (std::chrono::milliseconds (100));

            EXPECT_NE (chunkText (*instance).find ("M12=\"" + typed + "\""), std::string::npos)
                << "round " << round << ": " << chunkText (*instance);
        }

        EXPECT_EQ (XErrorCount::errors(), 0);
    }

    // Carla titles the window it opens for an editor with UTF8_STRING asked for only if it exists,
    // and JUCE looks up the window manager's atoms so; on a server no client has used yet, the
    // plug-in's instance must have made them before either asks.
    TEST (BareDisplayVst2Atoms, AnInstanceMakesTheAtomsThatHostsAskForOnlyIfTheyExist)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";

        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        const std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr),
                                                                           XCloseDisplay);
        ASSERT_NE (display, nullptr);

        for (const auto* name :
             { "UTF8_STRING", "_NET_WM_NAME", "WM_STATE", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE" })
            EXPECT_NE (XInternAtom (display.get(), name, True), None) << name;
    }
} // namespace
