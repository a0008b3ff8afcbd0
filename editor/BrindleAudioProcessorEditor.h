#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class BrindleAudioProcessor;
class BrindleEditor;

/** The editor window the host embeds, fixed at 324 x 140: the headline, the matrix panel and a
    link to the maker's site, over the metallic background, in the library's look-and-feel.
*/
class BrindleAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit BrindleAudioProcessorEditor (BrindleAudioProcessor* brindleProcessor);
    ~BrindleAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    // Declared so that the children go last added first, then the tooltip window.
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    std::unique_ptr<BrindleEditor> editorPanel;
    // The gradient costs a blend per pixel, so it is drawn once per size in pixels.
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleAudioProcessorEditor)
};
