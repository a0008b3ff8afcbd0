/*
 * Keeps a plug-in state in a growing byte vector with one position that reads, writes and seeks
 * share. After writing, the position is at the end, so a reader needs a seek or a new stream made
 * from getBytes().
 */
#include "Vst3MemoryStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

Vst3MemoryStream::Vst3MemoryStream (Bytes initial, size_t maxBytesPerRead)
    : bytes (std::move (initial))
    , readLimit (maxBytesPerRead)
{
}

tresult PLUGIN_API Vst3MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0)
        return kInvalidArgument;

    // A seek or a smaller stream size can leave the position past the end, where the unsigned
    // subtraction would wrap.
    const auto available = position < bytes.size() ? bytes.size() - position : 0;
    // With 10 bytes, position 4 and a limit of 5, a request for 8 gives min (8, 6, 5) = 5, still
    // reported as kResultOk.
    const auto count = std::min ({ (size_t) numBytes, available, readLimit });

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;

    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    const auto* const source = static_cast<const unsigned char*> (buffer);
    // Overwrites in place and grows only as needed: 4 bytes at position 8 of 10 make 12. A gap
    // left by seeking past the end is filled with zeros.
    bytes.resize (std::max (bytes.size(), position + (size_t) numBytes));
    std::copy (source, source + numBytes, bytes.begin() + (std::ptrdiff_t) position);
    position += (size_t) numBytes;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::seek (int64 offset, int32 mode, int64* result)
{
    const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? (int64) position : (int64) bytes.size();

    // A target before the start is refused and the position stays; one past the end is allowed.
    if (base + offset < 0)
        return kInvalidArgument;

    position = (size_t) (base + offset);

    if (result != nullptr)
        *result = (int64) position;

    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::tell (int64* result)
{
    if (result == nullptr)
        return kInvalidArgument;

    *result = (int64) position;
    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::getStreamSize (int64& size)
{
    size = (int64) bytes.size();
    return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;

    bytes.resize ((size_t) size);
    return kResultOk;
}
