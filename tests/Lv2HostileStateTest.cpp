/*
 * Gives the LV2 plug-in malformed, oversized or misplaced state values and checks that its state
 * stays as it was. Before each test the fixture restores a channel swap and keeps the resulting
 * save as the reference; expectStateKept runs one restore and compares a new save with it. The
 * same texts arrive by two routes, as properties from the host and as preset files read through
 * lilv. The last test sends a well-formed text through a preset file and expects it to take
 * effect, which shows that files written this way do reach the state.
 */
#include "core/BrindleIdentity.h"
#include "hosts/Lv2TestHost.h"
#include "state/StateFormat.h"
#include "tests/BoundedRun.h"
#include "tests/Lv2Bundle.h"
#include "tests/StateBlobBytes.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    const std::string pluginUri = BrindleIdentity::lv2Uri;
    const std::string stateKey = BrindleIdentity::lv2StateKey;
    const std::string swapState = R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)";
    // The valid text behind the altered rows. It differs from the swap that SetUp restores, so
    // accepting one of them would change the save.
    const std::string halfState = R"(<BrindleState M11="0.5" M12="0.5" M21="0.5" M22="0.5"/>)";

    /** JUCE's base64 text of the state's blob, without its terminator. */
    std::string textOf (const std::string& xml)
    {
        const auto blob = StateBlobBytes::of (xml);
        return juce::MemoryBlock (blob.data(), blob.size()).toBase64Encoding().toStdString();
    }

    /** The text with the count before its dot changed by the difference. */
    std::string recounted (const std::string& text, int difference)
    {
        // The text must have a number and a dot, as textOf gives it; without the dot substr would
        // throw. With a difference of 1, 3.AAAA becomes 4.AAAA, while the characters after the dot
        // stay the same.
        const auto dot = text.find ('.');
        return std::to_string (std::stoi (text.substr (0, dot)) + difference) + text.substr (dot);
    }

    /** A value a host's project or a preset could hold, which must leave the state as it was. */
    struct HostileText
    {
        std::string what;
        std::string text;
    };

    std::vector<HostileText> hostileTexts()
    {
        const auto half = textOf (halfState);
        auto foreign = half;
        // The middle of the text lies well past the dot, so the count stays right and one encoded
        // character is wrong. JUCE's base64 text uses no '=', not even as padding.
        foreign[half.size() / 2] = '=';

        // The row over the size limit has exactly the characters its count calls for, so the size
        // is its one defect: n bytes need (n * 8 + 5) / 6 characters rounded down, which is 4 for
        // 3 bytes and 6 for 4. The last row is the reverse, a count of 3 before 4194304
        // characters.
        return {
            { "a negative count", "-1." },
            { "the least int as the count", "-2147483648." },
            { "the largest 32-bit count", "4294967295." },
            { "a count beyond 64 bits", "99999999999999999999." },
            { "a negative count with text", "-1." + half.substr (half.find ('.') + 1) },
            { "nothing", "" },
            { "a dot alone", "." },
            { "an empty blob", "0." },
            { "a count bigger than the text", recounted (half, 1) },
            { "a count smaller than the text", recounted (half, -1) },
            { "a character outside the alphabet", foreign },
            { "a count over the size limit",
              std::to_string (StateFormat::maxDocumentSize + 1) + "."
                  + std::string (((StateFormat::maxDocumentSize + 1) * 8 + 5) / 6, 'A') },
            { "huge text for a small count", "3." + std::string (4 << 20, 'A') },
        };
    }

    // c_str has a zero after the last character, and the size plus one copies it into the string,
    // so 3.AAAA becomes seven bytes long.
    std::string terminated (const std::string& text) { return std::string (text.c_str(), text.size() + 1); }

    class Lv2HostileState : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { Lv2Bundle::putOnLv2Path(); }

        void SetUp() override
        {
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            ASSERT_TRUE (
                host.restoreState ({ { stateKey, LV2_ATOM__String, terminated (textOf (swapState)) } }));
            // The reference is what the plug-in saves, not the text that was put in, so both sides
            // of the later comparison are in the plug-in's own form.
            before = host.saveState();
            // Two empty saves would be equal too, and then the tests below would prove nothing.
            ASSERT_FALSE (before.empty());
        }

        /** Runs the restore under the watchdog, then checks that the state is the one before. */
        template <typename Restore>
        void expectStateKept (const std::string& what, Restore&& restore)
        {
            SCOPED_TRACE (what);
            {
                // The inner scope ends the watched run before saveState, so the time and memory of
                // the save don't count towards the restore.
                const BoundedRun run (what);
                restore();
                // A count of 4294967295 taken at its word would ask for nearly 4096 MiB, far over
                // this bound.
                EXPECT_LT (run.peakGrowthMiB(), 64);
            }
            EXPECT_EQ (host.saveState(), before);
        }

        // GoogleTest builds a new fixture for each test, after SetUpTestSuite, so the bundle is on
        // the path by the time this host looks for the plug-in.
        Lv2TestHost host{ pluginUri, 44100.0, 512 };
        std::vector<Lv2TestHost::StateProperty> before;
    };

    TEST_F (Lv2HostileState, PropertiesTheHostRestoresLeaveTheState)
    {
        // The host isn't reset between rows. If one row changes the state, the rows after it fail
        // as well, so the first failing trace names the cause.
        for (const auto& row : hostileTexts())
        {
            // Each text goes in without and with its terminating zero, as a host may hand over a
            // value that doesn't end in one.
            for (const auto& text : { row.text, terminated (row.text) })
                expectStateKept (row.what,
                                 [&] {
                                     host.restoreState ({ { stateKey, LV2_ATOM__String, text } });
                                 });
        }

        // This text is valid, so in the next two checks the type or the key is the one thing
        // wrong. The longer key would be caught by a comparison that looked at the beginning
        // alone.
        const auto half = terminated (textOf (halfState));
        expectStateKept ("another type",
                         [&] {
                             host.restoreState ({ { stateKey, LV2_ATOM__Chunk, half } });
                         });
        expectStateKept ("another key",
                         [&] {
                             host.restoreState ({ { stateKey + "s", LV2_ATOM__String, half } });
                         });
        expectStateKept ("no property", [&] { host.restoreState ({}); });
    }

    /** A preset bundle as hosts write them: its manifest and the preset's state. */
    std::string writePreset (const TempFolder& folder, const std::string& property)
    {
        // Calls with the same folder overwrite the same two files. The property is put into the
        // Turtle as it stands, so callers bring their own quotes: with them it is a string, and a
        // bare 3 is an integer.
        const auto bundle = folder.file ("hostile.preset.lv2");
        bundle.createDirectory();
        const auto prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";
        bundle.getChildFile ("manifest.ttl")
            .replaceWithText (juce::String (prefixes) + "<hostile.ttl> a pset:Preset ;\n    lv2:appliesTo <"
                              + pluginUri + "> ;\n    rdfs:seeAlso <hostile.ttl> .\n");
        const auto preset = bundle.getChildFile ("hostile.ttl");
        preset.replaceWithText (juce::String (prefixes) + "<> a pset:Preset ;\n    lv2:appliesTo <"
                                + pluginUri + "> ;\n    state:state [ <" + stateKey + "> " + property
                                + " ] .\n");
        return preset.getFullPathName().toStdString();
    }

    TEST_F (Lv2HostileState, PresetFilesLilvRestoresLeaveTheState)
    {
        const TempFolder folder;
        auto rows = hostileTexts();

        // None of the texts has a quote or a backslash, so plain quotes make valid Turtle. The two
        // rows added below come after this loop because they carry their own syntax.
        for (auto& row : rows)
            row.text = "\"" + row.text + "\"";

        rows.push_back ({ "another type", "3" });
        rows.push_back (
            { "the base64 text as binary",
              "\"" + textOf (halfState) + "\"^^<http://www.w3.org/2001/XMLSchema#base64Binary>" });

        for (const auto& row : rows)
        {
            const auto path = writePreset (folder, row.text);
            // The restore itself must report success; otherwise a file that was not read would
            // pass as a state that was kept.
            expectStateKept (row.what, [&] { EXPECT_TRUE (host.restoreStateFile (path)); });
        }
    }

    TEST_F (Lv2HostileState, APresetFileWithTheTextSetsTheState)
    {
        const TempFolder folder;
        const auto path = writePreset (folder, "\"" + textOf (halfState) + "\"");

        ASSERT_TRUE (host.restoreStateFile (path));

        // A second host gets the same text as a property, so the equal saves show that both routes
        // lead to the same state. The comparison with the earlier save rules out that nothing
        // happened.
        Lv2TestHost other (pluginUri, 44100.0, 512);
        ASSERT_TRUE (
            other.restoreState ({ { stateKey, LV2_ATOM__String, terminated (textOf (halfState)) } }));
        EXPECT_EQ (host.saveState(), other.saveState());
        EXPECT_NE (host.saveState(), before);
    }
} // namespace
