#include "BrindleAudioProcessorEditor.h"

#include "plugin/BrindleAudioProcessor.h"

BrindleAudioProcessorEditor::BrindleAudioProcessorEditor (BrindleAudioProcessor* brindleProcessor)
    : juce::AudioProcessorEditor (brindleProcessor)
{
    setSize (324, 140);
}

BrindleAudioProcessorEditor::~BrindleAudioProcessorEditor() = default;

void BrindleAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::white); }
