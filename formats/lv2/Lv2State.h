#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

/** The state interface of one instance: the processor's state blob, the same bytes as the VST2
    chunk, kept as one atom:String property in JUCE's base64 form, the form that projects saved
    with earlier builds of Brindle.lv2 hold too.

    What a host restores comes from its project or a preset file and is not trusted: a property
    of another type, or text that is not exactly one encoding of a blob of at most
    StateFormat::maxDocumentSize bytes, leaves the state as it was.

    The property's key and type are the host's URIDs, so a host without the URID map (lv2apply
    is one) has no state to save or restore: it gets LV2_STATE_ERR_NO_FEATURE.
*/
class Lv2State
{
public:
    /** The map may be null. */
    Lv2State (juce::AudioProcessor& processor, const LV2_URID_Map* map);

    LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
    juce::AudioProcessor& processor;
    // 0 without the map: no URID is 0.
    const LV2_URID key;
    const LV2_URID stringType;

    JUCE_DECLARE_NON_COPYABLE (Lv2State)
};
