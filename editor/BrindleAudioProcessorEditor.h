#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class BrindleAudioProcessor;

/** The editor window the host embeds: fixed at 324 x 140. */
class BrindleAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit BrindleAudioProcessorEditor (BrindleAudioProcessor* brindleProcessor);
    ~BrindleAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleAudioProcessorEditor)
};
