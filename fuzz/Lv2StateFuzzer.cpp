#include "formats/lv2/Lv2Binding.h"
#include "state/Base64StateText.h"
#include "tests/StateBlobBytes.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
    LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri)
    {
        static std::map<std::string, LV2_URID> urids;
        return urids.emplace (uri, (LV2_URID) urids.size() + 1).first->second;
    }

    LV2_URID_Map uridMap{ nullptr, mapUri };
    const LV2_Feature mapFeature{ LV2_URID__map, &uridMap };
    const LV2_Feature* const features[] = { &mapFeature, nullptr };

    /** The one property the host hands back: the bytes, as an atom:String. */
    struct Property
    {
        std::string value;
        LV2_URID type = mapUri (nullptr, LV2_ATOM__String);
    };

    const void* retrieve (LV2_State_Handle handle, uint32_t, size_t* size, uint32_t* type, uint32_t* flags)
    {
        const auto& property = *static_cast<const Property*> (handle);
        *size = property.value.size();
        *type = property.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return property.value.data();
    }

    LV2_State_Status
        store (LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t, uint32_t)
    {
        static_cast<Property*> (handle)->value.assign (static_cast<const char*> (value), size);
        return LV2_STATE_SUCCESS;
    }

    struct Instance
    {
        Instance()
        {
            const auto& plugin = Lv2Binding::descriptor();
            handle = plugin.instantiate (&plugin, 44100.0, "", features);
            state = static_cast<const LV2_State_Interface*> (plugin.extension_data (LV2_STATE__interface));

            if (handle == nullptr || state == nullptr)
                std::abort();
        }

        std::string save() const
        {
            Property saved;
            state->save (handle, store, &saved, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features);
            return saved.value;
        }

        void restore (const std::string& value) const
        {
            Property property{ value };
            state->restore (handle, retrieve, &property, 0, features);
        }

        LV2_Handle handle = nullptr;
        const LV2_State_Interface* state = nullptr;
    };
} // namespace

// Any bytes as the state property's value, chosen by the first byte: as they are; the rest after
// a count that agrees with its length, so that most inputs reach JUCE's decoder; or the rest as
// the text of a well-formed blob in JUCE's base64 form, so that they reach the state's XML. Text
// the codec refuses must leave the state as it was; a state that was read must save again
// unchanged after a second round trip.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const Instance instance;

    std::string value (data, data + size);
    const std::string rest (size > 0 ? value.substr (1) : "");

    if (size > 0 && data[0] % 3 == 1)
    {
        value = std::to_string (rest.size() * 6 / 8) + "." + rest;
    }
    else if (size > 0 && data[0] % 3 == 2)
    {
        const auto blob = StateBlobBytes::of (rest);
        value = Base64StateText::encode ({ blob.data(), blob.size() }).toStdString();
    }

    const auto before = instance.save();
    instance.restore (value);
    const auto after = instance.save();

    if (!Base64StateText::decode (value.data(), value.size()) && after != before)
        std::abort();

    instance.restore (after);

    if (instance.save() != after)
        std::abort();

    return 0;
}
