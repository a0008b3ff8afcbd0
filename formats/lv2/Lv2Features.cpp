/*
 * Looks a feature up by its URI's text; the first match wins, and its data may be null.
 */
#include "Lv2Features.h"

#include <string_view>

void* Lv2Features::find (const LV2_Feature* const* features, const char* uri) noexcept
{
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if ((*feature)->URI != nullptr && std::string_view ((*feature)->URI) == uri)
            return (*feature)->data;

    return nullptr;
}
