#pragma once

#include "core/BrindleIdentity.h"
#include "tests/Lv2Bundle.h"
#include "tests/TempFolder.h"

#include <juce_core/juce_core.h>

/** The plug-in that the tests of other programs' LV2 hosts run: the build's Brindle.lv2, or the
    bundle and URI in BRINDLE_LV2_TOOLS_BUNDLE and BRINDLE_LV2_TOOLS_URI, so that a failure can be
    told apart from one of the harness by running a plug-in those hosts are known to load. For such
    a plug-in BRINDLE_LV2_TOOLS_SWAP_STATE names a state folder in which it swaps the channels.
*/
namespace Lv2ToolTarget
{
    inline juce::String fromEnvironment (const char* name, const juce::String& fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        return value.isNotEmpty() ? value : fallback;
    }

    inline juce::String uri() { return fromEnvironment ("BRINDLE_LV2_TOOLS_URI", BrindleIdentity::lv2Uri); }

    inline juce::File bundle()
    {
        return juce::File (fromEnvironment ("BRINDLE_LV2_TOOLS_BUNDLE", Lv2Bundle::folder.getFullPathName()));
    }

    inline bool isBrindle() { return uri() == BrindleIdentity::lv2Uri; }

    /** An LV2 folder in the temporary one that holds the bundle and Debian's LV2 specifications
        alone, linked: a host scans no other plug-in installed on the machine, and reads the port
        classes from the specifications. */
    inline juce::String lv2PathIn (const TempFolder& temp)
    {
        const auto folder = temp.file ("lv2");
        folder.createDirectory();
        bundle().createSymbolicLink (folder.getChildFile (bundle().getFileName()), true);

        for (const auto& entry : juce::RangedDirectoryIterator (Lv2Bundle::debianFolder,
                                                                false,
                                                                "*.lv2",
                                                                juce::File::findDirectories))
            if (entry.getFile().getChildFile ("manifest.ttl").loadFileAsString().contains ("Specification"))
                entry.getFile().createSymbolicLink (folder.getChildFile (entry.getFile().getFileName()),
                                                    true);

        return folder.getFullPathName();
    }
} // namespace Lv2ToolTarget
