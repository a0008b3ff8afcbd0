#include "hosts/Vst3TestHost.h"
#include "tests/StateBlobBytes.h"
#include "tests/Vst3Bundle.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    using Bytes = Vst3TestHost::Bytes;

    Bytes text (const std::string& characters) { return Bytes (characters.begin(), characters.end()); }

    Bytes operator+ (Bytes bytes, const Bytes& more)
    {
        bytes.insert (bytes.end(), more.begin(), more.end());
        return bytes;
    }

    Bytes littleEndian64 (uint64_t value)
    {
        Bytes bytes;

        for (int i = 0; i < 8; ++i)
            bytes.push_back ((unsigned char) (value >> (8 * i)));

        return bytes;
    }

    /** By the first byte: the rest as it is, behind a valid blob, or as JUCE's private data behind
        a valid blob with its size and identifier right, so that most inputs reach the trailer. */
    Bytes stateOf (const uint8_t* data, size_t size)
    {
        const Bytes rest (data + (size > 0 ? 1 : 0), data + size);
        const auto blob = StateBlobBytes::of ("<BrindleState M11=\"2\"/>");

        switch (size > 0 ? data[0] % 3 : 0)
        {
            case 1:
                return blob + rest;
            case 2:
                return blob + littleEndian64 (0) + rest + littleEndian64 (rest.size())
                       + text ("JUCEPrivateData");
            default:
                return rest;
        }
    }
} // namespace

// Any bytes as a state through Brindle.vst3's IComponent::setState, in one read and in reads of
// 7 bytes, each from the same state as the wrapper wrote it: both must leave the same state.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Vst3TestHost host (Vst3Bundle::path());
    static const auto start = []
    {
        host.setState (StateBlobBytes::of ("<BrindleState M12=\"1\" M21=\"1\"/>"));
        return host.getState();
    }();

    if (!host.isLoaded() || start.empty())
        std::abort();

    const auto state = stateOf (data, size);
    host.setState (start);
    host.setState (state);
    const auto whole = host.getState();

    host.setState (start);
    host.setState (state, 7);

    if (host.getState() != whole)
        std::abort();

    return 0;
}
