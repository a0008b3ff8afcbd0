#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** The build's Brindle.lv2, which LV2 hosts find through LV2_PATH; Debian's LV2 specifications
    stay on the path, since hosts and validators read the port classes from them. */
namespace Lv2Bundle
{
    inline const juce::File folder (BRINDLE_LV2_BUNDLE);

    inline void putOnLv2Path()
    {
        const auto path = folder.getParentDirectory().getFullPathName() + ":/usr/lib/lv2";
        ::setenv ("LV2_PATH", path.toRawUTF8(), 1);
    }
} // namespace Lv2Bundle
