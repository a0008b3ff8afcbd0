/*
 * Runs one plug-in instance through ten editor sessions, each in a fresh X window: click the m12
 * field, type a number, press Return, then wait for that number in the state the host saves. The
 * host outlives the rounds, so a coefficient set in one round is still there in the next. Progress
 * is judged from outside, by window pixels and saved state.
 */
#include "RealInput.h"
#include "XErrorCount.h"
#include "core/BrindleIdentity.h"
#include "hosts/Lv2TestHost.h"
#include "hosts/XHostWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
    using namespace std::chrono_literals;

    const std::string pluginUri = BrindleIdentity::lv2Uri;
    // The processor's state is one string property under this key.
    const std::string stateKey = BrindleIdentity::lv2StateKey;
    constexpr auto patience = std::chrono::milliseconds (10000);

    /** The build's Brindle.lv2 first on LV2_PATH, then Debian's LV2 specifications. */
    void putBundleOnLv2Path()
    {
        // LV2_PATH lists folders that contain bundles, hence the bundle's parent. The final 1
        // replaces an inherited value.
        const auto folder = std::filesystem::path (BRINDLE_LV2_BUNDLE).parent_path().string();
        ::setenv ("LV2_PATH", (folder + ":/usr/lib/lv2").c_str(), 1);
    }

    /** The processor's state text in the state the host saves now: the blob after its header. */
    std::string savedText (Lv2TestHost& host)
    {
        for (const auto& property : host.saveState())
        {
            const auto blob = Lv2TestHost::decodeJuceBase64 (property.value);

            // The size check keeps begin() + 8 inside the blob; without a zero, the text runs to
            // the blob's end.
            if (property.key == stateKey && blob.size() > 8)
                return { blob.begin() + 8, std::find (blob.begin() + 8, blob.end(), 0) };
        }

        return {};
    }

    // Checks opposite corners of the 324 by 140 editor, so a partly painted one does not count;
    // nor does a failed, empty capture.
    bool showsEditor (const XHostWindow& window)
    {
        const auto pixels = window.capture (0, 0, 324, 140);
        return !pixels.rgb.empty() && pixels.getRgb (0, 0) != XHostWindow::backgroundRgb
               && pixels.getRgb (323, 139) != XHostWindow::backgroundRgb;
    }

    TEST (BareDisplayLv2, TheEditorOpensTakesTypingAndClosesTenTimesWithoutAnXError)
    {
        if (!RealInput::isAvailable())
            GTEST_SKIP() << "needs an X display and xdotool";

        putBundleOnLv2Path();
        Lv2TestHost host (pluginUri, 44100.0, 512);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto& m12 = RealInput::fields[1];

        for (int round = 0; round < 10; ++round)
        {
            SCOPED_TRACE ("round " + std::to_string (round));
            const XHostWindow window (400, 200);
            ASSERT_TRUE (window.isOpen()) << window.getOpenError();
            ASSERT_TRUE (host.openEditor (window.getWindowId(), [&window] { window.handlePendingEvents(); }))
                << host.getError();
            ASSERT_TRUE (host.idleEditorUntil ([&] { return showsEditor (window); }, patience));

            const auto field = [&] { return window.capture (m12.x, m12.y, m12.width, m12.height); };
            // Taken before the click, or the change waited for could already be in it.
            const auto before = field();
            ASSERT_TRUE (RealInput::click (window.getWindowId(), m12));
            ASSERT_TRUE (host.idleEditorUntil ([&] { return field() != before; }, patience))
                << "m12 did not open its editor";

            // Types 2 to 11, never the number the previous round left, which would satisfy the
            // wait below at once.
            const auto typed = std::to_string (round + 2);
            ASSERT_TRUE (RealInput::type (typed));
            ASSERT_TRUE (RealInput::key ("Return"));
            const auto expected = "M12=\"" + typed + "\"";
            EXPECT_TRUE (
                host.idleEditorUntil ([&] { return savedText (host).find (expected) != std::string::npos; },
                                      patience))
                << savedText (host);

            // Must precede the end of the round, which destroys the window the editor is embedded
            // in.
            host.closeEditor();
            EXPECT_TRUE (window.getChildSizes().empty());
        }

        EXPECT_EQ (XErrorCount::errors(), 0);
    }
} // namespace
