#include "RealInput.h"
#include "TestHost.h"
#include "XErrorCount.h"
#include "hosts/VstEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
} // namespace
