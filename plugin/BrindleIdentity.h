#pragma once

/** What hosts and users see of the plug-in: its names, version, ID and the maker's address. */
namespace BrindleIdentity
{
    inline constexpr const char* name = "Brindle";
    inline constexpr const char* vendor = "Kestrel";
    inline constexpr int version = 1280;

    // A placeholder until Kestrel has a site of its own.
    inline constexpr const char* webAddress = "https://kestrel.example";

    // 'Brnd', first character in the most significant byte.
    inline constexpr int uniqueId = ('B' << 24) | ('r' << 16) | ('n' << 8) | 'd';
} // namespace BrindleIdentity
