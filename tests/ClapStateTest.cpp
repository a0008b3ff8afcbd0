/*
 * Loads the CLAP plug-in through a test host, saves and restores its state, and compares the bytes
 * with those of a VST 2.4 instance. Two stored matrices serve as inputs, and savedState() is the
 * probe that shows what the plug-in holds after a call. The tests of bad states share a fixture
 * that first gives the plug-in a state other than its default, so a refused load that resets the
 * plug-in is noticed as well as one that changes it. Loads are repeated with several read sizes,
 * since a mistake in gathering short reads may show in only one of them.
 */
#include "BufferLayouts.h"
#include "TestHost.h"
#include "hosts/ClapTestHost.h"
#include "state/StateFormat.h"
#include "tests/BoundedRun.h"
#include "tests/ClapPlugin.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

/* Brindle.clap's state is the processor's blob, the VST 2.4 chunk; what a host loads is read from
   its stream in whatever pieces the host gives, and only a whole valid state is applied. */
namespace
{
    using Bytes = ClapTestHost::Bytes;

    const Bytes swapState = BufferLayouts::matrices[0].state();
    const Bytes generalState = BufferLayouts::matrices[1].state();

    // Zeros are added after the bytes up to size, which must not be below their length, or they
    // would be cut instead.
    Bytes padded (Bytes bytes, size_t size)
    {
        bytes.resize (size, 0);
        return bytes;
    }

    // Drops count bytes from the end; count must not exceed the length, as the unsigned
    // subtraction would wrap round.
    Bytes cut (Bytes bytes, size_t count)
    {
        bytes.resize (bytes.size() - count);
        return bytes;
    }

    // A failed save is recorded and gives empty bytes, since gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    Bytes savedState (ClapTestHost& host)
    {
        const auto state = host.saveState();
        EXPECT_TRUE (state.has_value()) << "the save failed";
        return state.value_or (Bytes{});
    }

    TEST (ClapState, TheSavedStateIsTheVst2Chunk)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const auto vst2 = TestHost::createInstance();
        ASSERT_NE (vst2, nullptr);

        EXPECT_EQ (savedState (host), vst2->getChunk()) << "the default state";

        for (const auto& matrix : BufferLayouts::matrices)
        {
            SCOPED_TRACE (matrix.name);
            vst2->setChunk (matrix.state());
            ASSERT_TRUE (host.loadState (matrix.state()));
            const auto chunk = vst2->getChunk();
            EXPECT_EQ (savedState (host), chunk);
            // The stored matrix and the chunk differ, so the equality above is not just both
            // formats handing back the bytes they were given.
            EXPECT_NE (chunk, matrix.state()) << "the plug-in writes the numbers in its own form";
        }
    }

    TEST (ClapState, AStateSavedByOneInstanceIsRestoredInAnother)
    {
        ClapTestHost writer (ClapPlugin::path()), reader (ClapPlugin::path());
        ASSERT_TRUE (writer.isLoaded()) << writer.getError();
        ASSERT_TRUE (reader.isLoaded()) << reader.getError();
        const auto defaultState = savedState (reader);

        ASSERT_TRUE (writer.loadState (generalState));
        const auto state = savedState (writer);
        // If the state equalled the default, the reader would pass below even with a load that did
        // nothing.
        ASSERT_NE (state, defaultState);

        EXPECT_TRUE (reader.loadState (state, 7));
        EXPECT_EQ (savedState (reader), state);
    }

    // A host's stream may take less than it is given; the plug-in writes on until all is taken.
    TEST (ClapState, ShortWritesSaveTheWholeStateAndAFailedWriteFails)
    {
        ClapTestHost host (ClapPlugin::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_TRUE (host.loadState (generalState));
        const auto whole = savedState (host);
        // The header takes 8 bytes; more than that means that text was saved too, so the
        // comparisons below are not between empty results.
        ASSERT_GT (whole.size(), 8u);

        for (const size_t limit : { size_t{ 1 }, size_t{ 7 } })
            EXPECT_EQ (host.saveState (limit), whole) << "writes of at most " << limit << " bytes";

        EXPECT_EQ (host.saveState (0), std::nullopt) << "a stream that takes nothing";

        const auto* const state = host.getExtension<clap_plugin_state> (CLAP_EXT_STATE);
        ASSERT_NE (state, nullptr);
        // These streams go straight to the extension. The lambdas capture nothing, so they convert
        // to C function pointers; the first spells out its return type because -1 alone would make
        // it int.
        const struct
        {
            const char* what;
            clap_ostream stream;
        } failing[] = {
            { "a write answering -1",
              { nullptr, [] (const clap_ostream*, const void*, uint64_t) -> int64_t { return -1; } } },
            { "a write taking more than it was given",
              { nullptr,
                [] (const clap_ostream*, const void*, uint64_t size) { return (int64_t) size + 1; } } },
            { "a stream without a write", { nullptr, nullptr } },
        };

        for (const auto& row : failing)
            EXPECT_FALSE (state->save (host.getPlugin(), &row.stream)) << row.what;

        // A null stream or a null plug-in pointer has to be answered with false, not used.
        EXPECT_FALSE (state->save (host.getPlugin(), nullptr));
        EXPECT_FALSE (state->save (nullptr, &failing[0].stream));
    }

    // An empty failAt means that no read fails; 0 is a value of its own and fails the very first
    // read.
    struct HostileState
    {
        const char* what;
        Bytes state;
        std::optional<size_t> failAt; // the stream's reads fail from this byte on
    };

    // make() takes the magic number and the length separately, so a row can state a length that
    // disagrees with its 23 bytes of text. In the last row every byte arrives and the read then
    // fails instead of reporting the end, so even a complete state must be refused.
    std::vector<HostileState> hostileStates()
    {
        using StateBlobBytes::magic;
        using StateBlobBytes::make;
        const std::string text = R"(<BrindleState M11="2"/>)";
        const auto maxSize = StateFormat::maxDocumentSize;

        return {
            { "an empty stream", {}, {} },
            { "four bytes of a blob", cut (generalState, generalState.size() - 4), {} },
            { "the header alone", cut (generalState, generalState.size() - 8), {} },
            { "a blob cut inside its text", cut (generalState, 3), {} },
            { "another magic number", make (magic + 1, (uint32_t) text.size(), text), {} },
            { "another tag", StateBlobBytes::of (R"(<BrindleStates M11="2"/>)"), {} },
            { "text that is no XML", StateBlobBytes::of ("M11=2 M12=0"), {} },
            { "a length of 0", make (magic, 0, text), {} },
            { "a length of 2^31", make (magic, 0x80000000u, text), {} },
            { "a length of 2^32 - 1", make (magic, 0xffffffffu, text), {} },
            { "a blob one byte over the size limit", padded (generalState, maxSize + 1), {} },
            { "16 MiB of zeros", Bytes (16 << 20, 0), {} },
            { "a blob followed by 16 MiB", padded (generalState, 16 << 20), {} },
            { "a read failing at once", generalState, 0 },
            { "a read failing part-way", generalState, generalState.size() / 2 },
            { "a read failing where the stream should end", generalState, generalState.size() },
        };
    }

    struct ReadSize
    {
        const char* name;
        size_t limit;
    };

    // Reads of 1 or 7 bytes cannot deliver the 8-byte header in one piece.
    const ReadSize readSizes[] = { { "in one read", ClapTestHost::wholeReads },
                                   { "in reads of 1 byte", 1 },
                                   { "in reads of 7 bytes", 7 } };

    // A fatal failure in SetUp() keeps gtest from running the test body, so the tests can rely on
    // a loaded plug-in and on a state that is not the default.
    class ClapHostileState : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            const auto defaultState = savedState (host);
            ASSERT_TRUE (host.loadState (swapState));
            before = savedState (host);
            ASSERT_NE (before, defaultState);
        }

        ClapTestHost host{ ClapPlugin::path() };
        Bytes before;
    };

    // Each row once crashed, hung, ballooned or was applied in some plug-in.
    TEST_F (ClapHostileState, EachIsRefusedAtOnceAndLeavesTheState)
    {
        // One instance takes all 16 rows in 3 read sizes, 48 loads, without a reset, because each
        // refusal must leave the same state behind.
        for (const auto& row : hostileStates())
            for (const auto& reads : readSizes)
            {
                const auto what = std::string (row.what) + ", " + reads.name;
                bool loaded = true;
                {
                    // The inner block ends the measured run before the save below. The largest
                    // rows hold 16 MiB, while a buffer sized by a stated length of 2^32 - 1 would
                    // take 4 GiB, far past the 64 MiB allowed.
                    const BoundedRun run (what);
                    loaded = host.loadState (row.state, reads.limit, row.failAt);
                    EXPECT_LT (run.peakGrowthMiB(), 64) << what;
                }
                EXPECT_FALSE (loaded) << what;
                EXPECT_EQ (savedState (host), before) << what;
            }
    }

    TEST_F (ClapHostileState, AStateAtTheSizeLimitIsApplied)
    {
        for (const auto& reads : readSizes)
        {
            // The round before has replaced the state; without this reset the later rounds would
            // pass even if nothing was applied.
            ASSERT_TRUE (host.loadState (swapState));
            const BoundedRun run (reads.name);
            // The padding ends exactly at the limit; the same blob one byte longer is among the
            // refused rows.
            EXPECT_TRUE (host.loadState (padded (generalState, StateFormat::maxDocumentSize), reads.limit))
                << reads.name;
            EXPECT_NE (savedState (host), before) << reads.name;
        }
    }

    TEST_F (ClapHostileState, NoStreamOrNoReadIsRefused)
    {
        const auto* const state = host.getExtension<clap_plugin_state> (CLAP_EXT_STATE);
        ASSERT_NE (state, nullptr);
        const clap_istream noRead{ nullptr, nullptr };
        // Writes nothing and claims one byte more than the buffer holds, so a reader must check
        // the count before using it.
        const clap_istream overRead{ nullptr, [] (const clap_istream*, void*, uint64_t size) {
                                        return (int64_t) size + 1;
                                    } };

        EXPECT_FALSE (state->load (host.getPlugin(), nullptr));
        EXPECT_FALSE (state->load (host.getPlugin(), &noRead));
        EXPECT_FALSE (state->load (host.getPlugin(), &overRead)) << "a read giving more than was asked";
        EXPECT_FALSE (state->load (nullptr, &overRead));
        EXPECT_EQ (savedState (host), before);
    }
} // namespace
