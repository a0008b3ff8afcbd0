#pragma once

/** What hosts and users see of the plug-in: its names, version, ID, the maker's address and the
    largest state chunk it reads. */
namespace BrindleIdentity
{
    inline constexpr const char* name = "Brindle";
    inline constexpr const char* vendor = "Kestrel";
    inline constexpr int version = 1280;

    // A placeholder until Kestrel has a site of its own.
    inline constexpr const char* webAddress = "https://kestrel.example";

    // 'Brnd', first character in the most significant byte.
    inline constexpr int uniqueId = ('B' << 24) | ('r' << 16) | ('n' << 8) | 'd';

    // A state is under 200 bytes; a larger chunk is not read at all, like a preset file.
    inline constexpr int maxChunkSize = 1024 * 1024;
} // namespace BrindleIdentity
