#include "hosts/ClapTestHost.h"
#include "tests/StateBlobBytes.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
    using Bytes = ClapTestHost::Bytes;

    struct Load
    {
        Bytes state;
        std::optional<size_t> failAt;
    };

    /** By the first byte: the rest as it is, as the text of a blob with its length right so that
        most inputs reach the XML parser, or as it is from a stream that fails half-way. */
    Load loadOf (const uint8_t* data, size_t size)
    {
        const Bytes rest (data + (size > 0 ? 1 : 0), data + size);

        switch (size > 0 ? data[0] % 3 : 0)
        {
            case 1:
                return { StateBlobBytes::of (std::string (rest.begin(), rest.end())), {} };
            case 2:
                return { rest, rest.size() / 2 };
            default:
                return { rest, {} };
        }
    }
} // namespace

// Any bytes as a state through Brindle.clap's state extension, in one read and in reads of 7
// bytes, each from the same state: both must give the same answer and leave the same state.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static ClapTestHost host (BRINDLE_CLAP_PLUGIN);
    static const auto start = []
    {
        host.loadState (StateBlobBytes::of ("<BrindleState M12=\"1\" M21=\"1\"/>"));
        return host.saveState();
    }();

    if (!host.isLoaded() || !start)
        std::abort();

    const auto load = loadOf (data, size);
    host.loadState (*start);
    const auto wholeAnswer = host.loadState (load.state, ClapTestHost::wholeReads, load.failAt);
    const auto whole = host.saveState();

    host.loadState (*start);
    const auto piecesAnswer = host.loadState (load.state, 7, load.failAt);

    if (piecesAnswer != wholeAnswer || host.saveState() != whole || (!wholeAnswer && whole != start))
        std::abort();

    return 0;
}
