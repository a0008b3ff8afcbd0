/*
 * Feeds one plug-in instance a table of raw state chunks and checks, for each, which state results
 * and how far memory grew during the call. A row pairs the bytes with the state text expected
 * afterwards: a newly read state, or the start state where the chunk must be refused. Small
 * builders ahead of the table assemble the long or repetitive documents from their parts. The test
 * puts the instance back to the start state before each row, so no row relies on the result of the
 * one before.
 */
#include "TestHost.h"
#include "state/StateFormat.h"
#include "tests/BoundedRun.h"
#include "tests/RepeatedText.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/* Chunks that a damaged project or an attacker could hand the plug-in, each sent through the
   dispatcher of the built library. Every row once hung, crashed, ballooned or was misread. */
namespace
{
    using namespace vst;
    using StateBlobBytes::Bytes;

    // Writes a state in the exact form the plug-in returns, since the test compares bytes:
    // attribute order, quotes and number text such as 2.5 or -0 all count.
    std::string state (const char* m11, const char* m12, const char* m21, const char* m22)
    {
        return std::string ("<BrindleState M11=\"") + m11 + "\" M12=\"" + m12 + "\" M21=\"" + m21
               + "\" M22=\"" + m22 + "\"/>";
    }

    // Differs from the defaults 1, 0, 0, 1 in all four coefficients, so a refused chunk cannot be
    // mistaken for one that was read as a state without attributes.
    const std::string startState = state ("0", "1", "1", "0");
    const std::string unchanged = startState;

    // The depth counts the root: nested (4) gives the state element with three a elements inside
    // one another.
    std::string nested (int depth)
    {
        return "<BrindleState M11=\"2\">" + repeated ("<a>", depth - 1) + repeated ("</a>", depth - 1)
               + "</BrindleState>";
    }

    // Filler attributes, then the coefficient: the element has count attributes in all.
    std::string withAttributes (int count)
    {
        std::string text = "<BrindleState";

        // Stops at count - 1 to leave room for M11: a count of 12 gives a0 to a10 and then M11.
        // The numbers keep the names distinct, because a repeated name is a reason for refusal of
        // its own.
        for (int i = 0; i < count - 1; ++i)
            text += " a" + std::to_string (i) + "=\"0\"";

        return text + " M11=\"2\"/>";
    }

    // The value goes in without escaping, so character and entity references reach the parser
    // unresolved.
    std::string withM11 (const std::string& value) { return "<BrindleState M11=\"" + value + "\"/>"; }

    // Enough digits to leave the floating-point range before the exponent is applied. A 1, these
    // zeros and e-200000 make 10 to the power of -100000, which must read as 0, while the same
    // digits with e-100000 make exactly 1.
    const std::string zeros (100000, '0');
    // Each level repeats the one before it ten times: a stands for 10 characters, b for 100, c for
    // 1,000 and d for 10,000.
    const std::string billionLaughs = "<!DOCTYPE BrindleState [<!ENTITY a \"1234567890\">"
                                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                                      "<BrindleState M11=\"&d;\"/>";

    struct HostileChunk
    {
        const char* what;
        Bytes chunk;
        // The complete state after the call, with the defaults filled in for coefficients that the
        // chunk leaves out.
        std::string expected;
    };

    // Fills up with zero bytes behind the text. The size must not be smaller than that of the
    // text, because resize would then cut the document short.
    Bytes padded (const std::string& text, size_t size)
    {
        auto bytes = StateBlobBytes::of (text);
        bytes.resize (size, 0);
        return bytes;
    }

    // Many refused chunks have an accepted neighbour, so that a limit made too strict fails as
    // well: nesting of 4 against 28,000, 12 attributes against 30,000, U+10FFFF against U+110000,
    // the size limit against one byte more. Two rows pin how a value is read: characters after the
    // number are ignored, so the row with the five entities gives 2, and a value without a number
    // gives 0, not the default 1.
    std::vector<HostileChunk> hostileChunks()
    {
        const auto blob = [] (const std::string& text) { return StateBlobBytes::of (text); };
        const auto maxSize = StateFormat::maxDocumentSize;

        return {
            { "a processing instruction before text",
              blob ("<BrindleState><?pi?>t</BrindleState>"),
              state ("1", "0", "0", "1") },
            { "a processing instruction in a state",
              blob ("<BrindleState M11=\"2\"><?pi?></BrindleState>"),
              state ("2", "0", "0", "1") },
            { "an unterminated processing instruction", blob ("<BrindleState M11=\"2\"><?pi"), unchanged },
            { "ending inside a character reference", blob ("<B>&#x"), unchanged },
            { "ending inside a reference in a value", blob ("<BrindleState M11=\"&#x"), unchanged },
            { "ending inside a reference in a state", blob ("<BrindleState M11=\"2\">&#"), unchanged },
            { "a character reference in text",
              blob ("<BrindleState M11=\"2\">&#x41;</BrindleState>"),
              state ("2", "0", "0", "1") },
            { "an entity declaration that expands without end",
              blob ("<!DOCTYPEx[<!ENTITY  444;&>]><B>&;"),
              unchanged },
            { "nested entities", blob (billionLaughs), unchanged },
            { "a harmless document type",
              blob ("<!DOCTYPE BrindleState><BrindleState M11=\"2\"/>"),
              unchanged },
            { "an undefined entity", blob (withM11 ("&undefined;")), unchanged },
            { "the five entities of XML",
              blob (withM11 ("&#50;&lt;&gt;&amp;&apos;&quot;")),
              state ("2", "0", "0", "1") },
            { "28,000 nested elements left open", blob (repeated ("<a>", 28000)), unchanged },
            { "28,000 nested elements closed", blob (nested (28000)), unchanged },
            { "a state with children", blob (nested (4)), state ("2", "0", "0", "1") },
            { "a quarter of a million children",
              blob ("<BrindleState M11=\"2\">" + repeated ("<a/>", 250000) + "</BrindleState>"),
              state ("2", "0", "0", "1") },
            { "30,000 attributes before M11", blob (withAttributes (30000)), unchanged },
            { "a few attributes before M11", blob (withAttributes (12)), state ("2", "0", "0", "1") },
            { "a name given twice", blob (R"(<BrindleState M11="2" M11="3"/>)"), unchanged },
            { "a name given twice in other case",
              blob (R"(<BrindleState M11="2" m11="3"/>)"),
              state ("2", "0", "0", "1") },
            { "a start tag cut short", blob (R"(<BrindleState M11="9")"), unchanged },
            { "an empty tag cut short", blob (R"(<BrindleState M11="9"/)"), unchanged },
            { "an element never closed", blob (R"(<BrindleState M11="9">)"), unchanged },
            { "a value cut short", blob (R"(<BrindleState M11="9)"), unchanged },
            { "the whole element", blob (R"(<BrindleState M11="9"/>)"), state ("9", "0", "0", "1") },
            { "code points above U+10FFFF", blob (withM11 ("&#x400032;&#x40002E;&#x400035;")), unchanged },
            { "the code point after U+10FFFF", blob (withM11 ("&#x110000;")), unchanged },
            { "the highest code point", blob (withM11 ("&#x10FFFF;")), state ("0", "0", "0", "1") },
            { "digits by reference", blob (withM11 ("&#x32;&#x2E;&#x35;")), state ("2.5", "0", "0", "1") },
            { "a long mantissa underflowing",
              blob (withM11 ("1" + zeros + "e-200000")),
              state ("0", "0", "0", "1") },
            { "a long fraction overflowing",
              blob (withM11 ("0." + zeros + "1e200000")),
              state ("inf", "0", "0", "1") },
            { "a negative long mantissa underflowing",
              blob (withM11 ("-1" + zeros + "e-200000")),
              state ("-0", "0", "0", "1") },
            { "a negative long fraction overflowing",
              blob (withM11 ("-0." + zeros + "1e200000")),
              state ("-inf", "0", "0", "1") },
            { "a long mantissa in range",
              blob (withM11 ("1" + zeros + "e-100000")),
              state ("1", "0", "0", "1") },
            { "a chunk at the size limit", padded (withM11 ("2"), maxSize), state ("2", "0", "0", "1") },
            { "a chunk one byte over the size limit", padded (withM11 ("2"), maxSize + 1), unchanged },
        };
    }

    TEST (HostileChunks, FinishAtOnceAndLeaveTheStateOrReadTheDocumentedOne)
    {
        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);

        for (const auto& row : hostileChunks())
        {
            // Without this reset, a refused row would show the state that an earlier accepted row
            // left behind.
            instance->setChunk (StateBlobBytes::of (startState));
            const BoundedRun run (row.what);

            // The raw opcode takes the byte count as the value and the data as the pointer. Its
            // result is not looked at; the state read back below decides.
            instance->dispatch (effSetChunk, 0, (intptr_t) row.chunk.size(), (void*) row.chunk.data());

            // These checks are not fatal, so one failing row still lets the later ones run, and
            // the row's description tells which it was.
            EXPECT_EQ (instance->getChunk(), StateBlobBytes::of (row.expected)) << row.what;
            EXPECT_LT (run.peakGrowthMiB(), 64) << row.what;
        }
    }
} // namespace
