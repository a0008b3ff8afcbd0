#pragma once

#include "hosts/Vst3HostObject.h"
#include "hosts/Vst3TestHost.h"

#include <pluginterfaces/base/ibstream.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

/** A state in memory, as hosts pass it to the plug-in and take it from it; each read gives at
    most the read limit, as a host reading a file in pieces does. */
class Vst3MemoryStream : public Vst3HostObject<Steinberg::IBStream, Steinberg::ISizeableStream>
{
public:
    using Bytes = Vst3TestHost::Bytes;

    Vst3MemoryStream() = default;
    explicit Vst3MemoryStream (Bytes initial, size_t maxBytesPerRead = Vst3TestHost::wholeReads);

    const Bytes& getBytes() const noexcept { return bytes; }

    Steinberg::tresult PLUGIN_API read (void* buffer,
                                        Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer,
                                         Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 offset,
                                        Steinberg::int32 mode,
                                        Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    Bytes bytes;
    size_t readLimit = Vst3TestHost::wholeReads;
    size_t position = 0;
};

#pragma GCC diagnostic pop
