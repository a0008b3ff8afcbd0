#include "BrindleAudioProcessor.h"

// JUCE's VST3 and LV2 wrappers create their processor through this; the VST2 binding does not.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new BrindleAudioProcessor(); }
