#include "core/BrindleAudioProcessor.h"

// JUCE's VST3 wrapper creates its processor through this; our own bindings make theirs directly.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new BrindleAudioProcessor(); }
