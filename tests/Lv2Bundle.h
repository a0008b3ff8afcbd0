#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** The build's Brindle.lv2, which LV2 hosts find through LV2_PATH; Debian's LV2 specifications
    stay on the path, since hosts and validators read the port classes from them. */
namespace Lv2Bundle
{
    inline const juce::File folder (BRINDLE_LV2_BUNDLE);
    inline const juce::File debianFolder ("/usr/lib/lv2");

    /** An LV2_PATH that searches the folder, then Debian's LV2 folder. */
    inline juce::String searchPathWith (const juce::File& lv2Folder)
    {
        return lv2Folder.getFullPathName() + ":" + debianFolder.getFullPathName();
    }

    inline void putOnLv2Path()
    {
        ::setenv ("LV2_PATH", searchPathWith (folder.getParentDirectory()).toRawUTF8(), 1);
    }
} // namespace Lv2Bundle
