#pragma once

/** What hosts see of the plug-in: its names, version and ID. */
namespace BrindleIdentity
{
    inline constexpr const char* name = "Brindle";
    inline constexpr const char* vendor = "Kestrel";
    inline constexpr int version = 1280;

    // 'Brnd', first character in the most significant byte.
    inline constexpr int uniqueId = ('B' << 24) | ('r' << 16) | ('n' << 8) | 'd';
} // namespace BrindleIdentity
