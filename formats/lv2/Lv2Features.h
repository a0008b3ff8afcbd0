#pragma once

#include <lv2/core/lv2.h>

/** The features a host hands to an instance or a UI: a null-terminated array, itself possibly null. */
struct Lv2Features
{
    /** The data of the feature with the URI; null if the host does not offer it. */
    static void* find (const LV2_Feature* const* features, const char* uri) noexcept;
};
