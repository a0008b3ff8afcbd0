/*
 * Carries the processor's state to and from an LV2 host as base64 text under one key. The
 * constructor asks the host's map for the key's and the type's numbers once; save and restore both
 * test them before doing anything else.
 */
#include "Lv2State.h"

#include "core/BrindleIdentity.h"
#include "state/Base64StateText.h"
#include "state/StateFormat.h"

#include <limits>
#include <lv2/atom/atom.h>

namespace
{
    LV2_URID uridOf (const LV2_URID_Map* map, const char* uri)
    {
        // A map without its function counts as no map.
        return map != nullptr && map->map != nullptr ? map->map (map->handle, uri) : 0;
    }
} // namespace

Lv2State::Lv2State (juce::AudioProcessor& p, const LV2_URID_Map* map)
    : processor (p)
    , key (uridOf (map, BrindleIdentity::lv2StateKey))
    , stringType (uridOf (map, LV2_ATOM__String))
{
}

LV2_State_Status Lv2State::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (key == 0 || stringType == 0)
        return LV2_STATE_ERR_NO_FEATURE;

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    // Kept in a variable because store gets a pointer into it. A text of 8 bytes is stored with
    // size 9.
    const auto text = Base64StateText::encode (blob);

    // An atom:String's size counts its terminating zero.
    return store (handle,
                  key,
                  text.toRawUTF8(),
                  text.getNumBytesAsUTF8() + 1,
                  stringType,
                  LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2State::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (key == 0 || stringType == 0)
        return LV2_STATE_ERR_NO_FEATURE;

    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const auto* const value = retrieve (handle, key, &size, &type, &flags);

    if (value == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;

    if (type != stringType)
        return LV2_STATE_ERR_BAD_TYPE;

    // Decoded in full before the processor is touched, so rejected text changes nothing.
    const auto blob = Base64StateText::decode (static_cast<const char*> (value), size);

    if (!blob)
        return LV2_STATE_ERR_UNKNOWN;

    // Keeps the cast to int below from overflowing at the largest blob allowed.
    static_assert (StateFormat::maxDocumentSize <= (size_t) std::numeric_limits<int>::max());
    processor.setStateInformation (blob->getData(), (int) blob->getSize());
    return LV2_STATE_SUCCESS;
}
