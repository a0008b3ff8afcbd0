#pragma once

/** What hosts and users see of the plug-in: its names, version, IDs in each format, the maker's
    address, and where its presets are installed. */
namespace BrindleIdentity
{
    inline constexpr const char* name = "Brindle";
    inline constexpr const char* vendor = "Kestrel";

    // The one version of every format: the build reads it as the project's version, which JUCE's
    // VST3 and LV2 wrappers report, and the VST2 number below is made from it.
    inline constexpr const char* versionString = "1.2.8";

    /** The number at a position of a dotted version, 0 being the major one; 0 if it has none. */
    constexpr int versionPart (const char* version, int position)
    {
        while (position > 0 && *version != '\0')
            if (*version++ == '.')
                --position;

        int value = 0;

        for (; *version >= '0' && *version <= '9'; ++version)
            value = value * 10 + (*version - '0');

        return value;
    }

    /** The number a VST2 host reads as the version: a decimal digit for each of the major, minor
        and micro numbers, then one for the build, which is 0; so 1.2.8 is 1280. */
    constexpr int vst2VersionOf (const char* version)
    {
        return versionPart (version, 0) * 1000 + versionPart (version, 1) * 100
               + versionPart (version, 2) * 10;
    }

    static_assert (versionPart (versionString, 0) < 10 && versionPart (versionString, 1) < 10
                       && versionPart (versionString, 2) < 10,
                   "hosts decode the VST2 number as one digit a part");

    inline constexpr int version = vst2VersionOf (versionString);

    // A placeholder until Kestrel has a site of its own.
    inline constexpr const char* webAddress = "https://kestrel.example";
    // Where the packages send users with a question.
    inline constexpr const char* contactAddress = "brindle@kestrel.example";

    // VST3 and LV2 hosts keep these in their projects, so they never change. JUCE derives the VST3
    // component and controller class ids from the two four-character codes, and the build reads
    // all three from this file.
    inline constexpr const char* manufacturerCode = "Kstr";
    inline constexpr const char* pluginCode = "Brnd";
    inline constexpr const char* lv2Uri = "https://kestrel.example/plugins/brindle";

    // Named after the plug-in's URI, as projects saved with earlier builds of Brindle.lv2 name
    // them: the UI's URI, and the key of the state property.
    inline constexpr const char* lv2UiUri = "https://kestrel.example/plugins/brindle:UI";
    inline constexpr const char* lv2StateKey = "https://kestrel.example/plugins/brindle:StateString";

    /** Whether the text is the head followed by the tail. */
    constexpr bool joins (const char* text, const char* head, const char* tail)
    {
        while (*head != '\0')
            if (*text++ != *head++)
                return false;

        while (*tail != '\0')
            if (*text++ != *tail++)
                return false;

        return *text == '\0';
    }

    static_assert (joins (lv2UiUri, lv2Uri, ":UI") && joins (lv2StateKey, lv2Uri, ":StateString"),
                   "the UI and the state key are named after the plug-in");

    // CLAP hosts keep the plug-in's id in their projects too: the maker's domain reversed, then the
    // plug-in.
    inline constexpr const char* clapId = "example.kestrel.brindle";

    static_assert (joins (webAddress, "https://", "kestrel.example")
                       && joins (clapId, "example.kestrel", ".brindle"),
                   "the CLAP id is the web address's domain reversed");

    // The folder in the user's documents folder that the install step fills with the factory
    // presets and where the preset bar starts.
    inline constexpr const char* presetsFolderName = "Brindle";
} // namespace BrindleIdentity
