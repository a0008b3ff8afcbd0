#include "ClapState.h"

#include "core/BrindleAudioProcessor.h"
#include "state/StateFormat.h"

#include <algorithm>
#include <limits>
#include <vector>

ClapState::ClapState (BrindleAudioProcessor& p) noexcept
    : processor (p)
{
}

bool ClapState::save (const clap_ostream& stream) const
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto* const bytes = static_cast<const char*> (blob.getData());

    // A host's stream may take any part of what it is given at a time.
    for (size_t written = 0; written < blob.getSize();)
    {
        const auto remaining = blob.getSize() - written;
        const auto count = stream.write (&stream, bytes + written, remaining);

        if (count <= 0 || (uint64_t) count > remaining)
            return false;

        written += (size_t) count;
    }

    return true;
}

bool ClapState::load (const clap_istream& stream)
{
    static_assert (StateFormat::maxDocumentSize < (size_t) std::numeric_limits<int>::max());
    std::vector<char> bytes;
    char piece[4096];

    // One byte past the limit is enough to know a state is too large.
    while (bytes.size() <= StateFormat::maxDocumentSize)
    {
        const auto wanted = std::min (sizeof (piece), StateFormat::maxDocumentSize + 1 - bytes.size());
        const auto count = stream.read (&stream, piece, wanted);

        if (count < 0 || (uint64_t) count > wanted)
            return false;

        if (count == 0)
            return processor.applyStateBlob (bytes.data(), (int) bytes.size());

        bytes.insert (bytes.end(), piece, piece + count);
    }

    return false;
}
