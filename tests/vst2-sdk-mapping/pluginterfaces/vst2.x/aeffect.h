#pragma once

// The VST 2.4 SDK's include path, which JUCE's host code expects, mapped to Debian's fst-dev,
// with the SDK's names (FST2VST), as fst's own aeffect.h does.
//
// FST declares VstSpeakerArrangement::speakers as a flexible array, while JUCE allocates and
// copies the SDK's record with eight speakers; the macro gives the record that full size.
// FST marks the values it has not pinned down as deprecated, which says nothing about this build.
#define FST2VST 1
#define FST_DONT_DEPRECATE_UNKNOWN 1
#define speakers \
    speakers[8]; \
    __extension__ char speakersBeyondEight
#include <pluginterfaces/fst/fst.h>
#undef speakers
