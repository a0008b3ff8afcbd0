#include "hosts/Vst3TestHost.h"
#include "state/StateFormat.h"
#include "tests/BoundedRun.h"
#include "tests/Vst3Bundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/* States that a damaged project or an attacker could hand Brindle.vst3, each through
   IComponent::setState of the built bundle, in one read and in reads of 7 bytes. JUCE's wrapper
   puts its own private data behind the plug-in's blob: 8 zero bytes, a ValueTree holding the
   bypass flag, the tree's size in 8 bytes and "JUCEPrivateData". Every row once crashed, hung,
   ballooned or was lost. */
namespace
{
    using Vst3Bundle::Bytes;
    using Vst3Bundle::Coefficients;

    const Coefficients startState{ "0", "1", "1", "0" };
    const Coefficients unchanged = startState;
    const Coefficients applied{ "2", "0", "0", "1" };

    // 72 bytes, as a blob whose last 8 bytes are no size at all.
    const Bytes blob = Vst3Bundle::blobOf ({ "2.00000000000000", "0", "0", "1" });

    Bytes operator+ (Bytes bytes, const Bytes& more)
    {
        bytes.insert (bytes.end(), more.begin(), more.end());
        return bytes;
    }

    Bytes text (const std::string& characters) { return Bytes (characters.begin(), characters.end()); }

    Bytes littleEndian64 (uint64_t value)
    {
        Bytes bytes;

        for (int i = 0; i < 8; ++i)
            bytes.push_back ((unsigned char) (value >> (8 * i)));

        return bytes;
    }

    const Bytes identifier = text ("JUCEPrivateData");

    /** ValueTree's stream form of the private data with one property, "Bypass": the type and the
        name end in a zero, each count is a length byte and then that many little-endian bytes. */
    Bytes privateTree (const Bytes& propertyCount, const Bytes& bypass, const Bytes& childCount)
    {
        return identifier + Bytes{ 0 } + propertyCount + text ("Bypass") + Bytes{ 0 } + bypass + childCount;
    }

    // The value is a var of one byte, the bool's marker.
    const Bytes bypassOff = privateTree ({ 1, 1 }, { 1, 1, 3 }, { 0 });
    const Bytes bypassOn = privateTree ({ 1, 1 }, { 1, 1, 2 }, { 0 });

    Bytes withTrailer (const Bytes& state, const Bytes& tree, uint64_t sizeField)
    {
        return state + littleEndian64 (0) + tree + littleEndian64 (sizeField) + identifier;
    }

    Bytes withTrailer (const Bytes& state, const Bytes& tree)
    {
        return withTrailer (state, tree, tree.size());
    }

    Bytes cut (Bytes bytes, size_t count)
    {
        bytes.resize (bytes.size() - count);
        return bytes;
    }

    Bytes padded (Bytes bytes, size_t size)
    {
        bytes.resize (size, 0);
        return bytes;
    }

    // Each child a tree of type "a" with no property and one child.
    Bytes nestedChildren (int depth)
    {
        Bytes tree;

        for (int i = 0; i < depth; ++i)
            tree = std::move (tree) + text ("a") + Bytes{ 0, 0, 1, 1 };

        return tree;
    }

    enum class Bypass
    {
        off,
        on
    };

    struct HostileState
    {
        const char* what;
        Bytes state;
        Coefficients expected;
        Bypass bypass; // as the private data of a state that fits sets it
    };

    /** What getState gives: the blob of the coefficients and the wrapper's trailer. */
    Bytes written (const Coefficients& coefficients, Bypass bypass)
    {
        return withTrailer (Vst3Bundle::blobOf (coefficients), bypass == Bypass::on ? bypassOn : bypassOff);
    }

    std::vector<HostileState> hostileStates()
    {
        // What lies between the blob and the size field when the size is right.
        const auto rightSize = blob.size() + 8 + bypassOn.size();
        const auto maxSize = StateFormat::maxDocumentSize;
        const auto limitTrailer = [&] (size_t total)
        { return withTrailer (padded (blob, maxSize), Bytes (total - maxSize - 16 - identifier.size(), 1)); };

        return {
            { "a blob without the wrapper's trailer", blob, applied, Bypass::off },
            { "the state as the wrapper writes it", withTrailer (blob, bypassOff), applied, Bypass::off },
            { "the state with the bypass on", withTrailer (blob, bypassOn), applied, Bypass::on },
            { "a state followed by the identifier alone", blob + identifier, applied, Bypass::off },
            { "a size of 2^20", withTrailer (blob, bypassOn, 1u << 20), applied, Bypass::off },
            { "a size of 2^31 - 1", withTrailer (blob, bypassOn, 0x7fffffff), applied, Bypass::off },
            { "a size of 2^31", withTrailer (blob, bypassOn, 0x80000000), applied, Bypass::off },
            { "a size of 2^32 - 1", withTrailer (blob, bypassOn, 0xffffffff), applied, Bypass::off },
            { "a size of 2^64 - 1", withTrailer (blob, bypassOn, ~uint64_t{ 0 }), applied, Bypass::off },
            { "a size of 0", withTrailer (blob, bypassOn, 0), applied, Bypass::off },
            { "a size one short of the tree's",
              withTrailer (blob, bypassOn, bypassOn.size() - 1),
              applied,
              Bypass::off },
            { "a size one past the tree's",
              withTrailer (blob, bypassOn, bypassOn.size() + 1),
              applied,
              Bypass::off },
            { "a size that takes in the whole state",
              withTrailer (blob, bypassOn, rightSize - 8),
              unchanged,
              Bypass::off },
            { "a size that leaves one byte of the state",
              withTrailer (blob, bypassOn, rightSize - 9),
              unchanged,
              Bypass::off },
            { "a size one past all there is",
              withTrailer (blob, bypassOn, rightSize - 7),
              applied,
              Bypass::off },
            { "a trailer cut inside the identifier",
              cut (withTrailer (blob, bypassOn), 1),
              applied,
              Bypass::off },
            { "a trailer cut before its size",
              cut (withTrailer (blob, bypassOn), 8 + identifier.size()),
              applied,
              Bypass::off },
            { "a trailer without a state", withTrailer ({}, bypassOn), unchanged, Bypass::on },
            { "the identifier alone", identifier, unchanged, Bypass::off },
            { "a property count of 2^31 - 1 and no property",
              withTrailer (blob, identifier + Bytes{ 0, 4, 0xff, 0xff, 0xff, 0x7f }),
              applied,
              Bypass::off },
            { "a property count of 2^31 - 1",
              withTrailer (blob, privateTree ({ 4, 0xff, 0xff, 0xff, 0x7f }, { 1, 1, 2 }, { 0 })),
              applied,
              Bypass::off },
            { "a negative property count",
              withTrailer (blob, privateTree ({ 0x81, 1 }, { 1, 1, 2 }, { 0 })),
              applied,
              Bypass::off },
            { "a count of five bytes",
              withTrailer (blob, privateTree ({ 5, 1, 0, 0, 0, 0 }, { 1, 1, 2 }, { 0 })),
              applied,
              Bypass::off },
            { "two properties counted, one there",
              withTrailer (blob, privateTree ({ 1, 2 }, { 1, 1, 2 }, { 0 })),
              applied,
              Bypass::off },
            { "a child count of 2^31 - 1",
              withTrailer (blob, privateTree ({ 1, 1 }, { 1, 1, 2 }, { 4, 0xff, 0xff, 0xff, 0x7f })),
              applied,
              Bypass::off },
            { "a var of 2^31 - 1 bytes",
              withTrailer (blob, privateTree ({ 1, 1 }, { 4, 0xff, 0xff, 0xff, 0x7f, 2 }, { 0 })),
              applied,
              Bypass::off },
            { "100,000 nested children",
              withTrailer (blob, identifier + Bytes{ 0, 0, 1, 1 } + nestedChildren (100000)),
              applied,
              Bypass::off },
            { "a state at the size limit",
              withTrailer (padded (blob, maxSize), bypassOn),
              applied,
              Bypass::on },
            { "a state one byte over the size limit",
              withTrailer (padded (blob, maxSize + 1), bypassOn),
              unchanged,
              Bypass::on },
            { "a stream at the wrapper's limit", limitTrailer (maxSize + 1024), applied, Bypass::off },
            { "a stream one byte over the wrapper's limit",
              limitTrailer (maxSize + 1025),
              unchanged,
              Bypass::off },
            { "8 MiB of zeros", Bytes (8 << 20, 0), unchanged, Bypass::off },
            { "an empty stream", {}, unchanged, Bypass::off },
        };
    }

    struct ReadSize
    {
        const char* name;
        size_t limit;
    };

    const ReadSize readSizes[] = { { "in one read", Vst3TestHost::wholeReads },
                                   { "in reads of 7 bytes", 7 } };

    TEST (Vst3HostileStates, FinishAtOnceAndLeaveTheStateOrApplyTheValidOne)
    {
        Vst3TestHost host (Vst3Bundle::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();

        for (const auto& row : hostileStates())
            for (const auto& reads : readSizes)
            {
                const auto what = std::string (row.what) + ", " + reads.name;
                ASSERT_TRUE (host.setState (written (startState, Bypass::off))) << host.getError();
                const BoundedRun run (what);

                host.setState (row.state, reads.limit);

                EXPECT_EQ (host.getState(), written (row.expected, row.bypass)) << what;
                EXPECT_LT (run.peakGrowthMiB(), 64) << what;
            }
    }

    // The table's trailer is the one the wrapper writes, and a host may hand it back in pieces.
    TEST (Vst3State, AStateTheWrapperWroteIsAppliedWholeFromReadsOf7Bytes)
    {
        const Coefficients coefficients{ "0.5", "-2", "0.25", "3" };
        Vst3TestHost writer (Vst3Bundle::path()), reader (Vst3Bundle::path());
        ASSERT_TRUE (writer.isLoaded()) << writer.getError();
        ASSERT_TRUE (reader.isLoaded()) << reader.getError();

        for (const auto bypass : { Bypass::off, Bypass::on })
        {
            ASSERT_TRUE (writer.setState (written (coefficients, bypass))) << writer.getError();
            const auto state = writer.getState();
            EXPECT_EQ (state, written (coefficients, bypass));

            ASSERT_TRUE (reader.setState (written (startState, Bypass::off))) << reader.getError();
            EXPECT_TRUE (reader.setState (state, 7)) << reader.getError();
            EXPECT_EQ (reader.getState(), state);
        }
    }
} // namespace
