#pragma once

/** What hosts and users see of the plug-in: its names, version, IDs in each format, the maker's
    address, and where its presets are installed. */
namespace BrindleIdentity
{
    inline constexpr const char* name = "Brindle";
    inline constexpr const char* vendor = "Kestrel";
    inline constexpr int version = 1280;

    // A placeholder until Kestrel has a site of its own.
    inline constexpr const char* webAddress = "https://kestrel.example";

    // 'Brnd', first character in the most significant byte.
    inline constexpr int uniqueId = ('B' << 24) | ('r' << 16) | ('n' << 8) | 'd';

    // VST3 and LV2 hosts keep these in their projects, so they never change. JUCE derives the VST3
    // component and controller class ids from the two four-character codes, and the build reads
    // all three from this file.
    inline constexpr const char* manufacturerCode = "Kstr";
    inline constexpr const char* pluginCode = "Brnd";
    inline constexpr const char* lv2Uri = "https://kestrel.example/plugins/brindle";

    constexpr int fourCharCode (const char* code)
    {
        return (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3];
    }

    static_assert (fourCharCode (pluginCode) == uniqueId, "every format shows the same plug-in ID");

    // The folder in the user's documents folder that the install step fills with the factory
    // presets and where the preset bar starts.
    inline constexpr const char* presetsFolderName = "Brindle";
} // namespace BrindleIdentity
