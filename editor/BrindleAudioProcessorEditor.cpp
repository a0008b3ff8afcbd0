#include "BrindleAudioProcessorEditor.h"

#include "editor/BrindleEditor.h"
#include "plugin/BrindleAudioProcessor.h"
#include "plugin/BrindleIdentity.h"
#include "toolkit/AutoDeletedLookAndFeel.h"
#include "toolkit/Gradients.h"

namespace
{
    constexpr int windowWidth = 324;
    constexpr int windowHeight = 140;
    constexpr int bandHeight = 20;
    constexpr int linkWidth = 120;

    std::unique_ptr<juce::HyperlinkButton> makeLinkButton()
    {
        const juce::String address (BrindleIdentity::webAddress);
        auto button =
            std::make_unique<juce::HyperlinkButton> (address.fromFirstOccurrenceOf ("://", false, false),
                                                     juce::URL (address));
        button->setFont (juce::Font (14.0f, juce::Font::plain), false, juce::Justification::centred);
        return button;
    }
} // namespace

BrindleAudioProcessorEditor::BrindleAudioProcessorEditor (BrindleAudioProcessor* brindleProcessor)
    : juce::AudioProcessorEditor (brindleProcessor)
{
    // Every window sets it again: a host may have changed the default in between.
    juce::LookAndFeel::setDefaultLookAndFeel (AutoDeletedLookAndFeel::getInstance());
    setSize (windowWidth, windowHeight);

    titleLabel = std::make_unique<juce::Label> ("Headline", BrindleIdentity::name);
    titleLabel->setBounds (0, 0, getWidth(), bandHeight);
    titleLabel->setFont (juce::Font (18.0f, juce::Font::plain));
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);

    linkButton = makeLinkButton();
    linkButton->setSize (linkWidth, bandHeight);
    linkButton->setTopLeftPosition (getWidth() / 2 - linkButton->getWidth() / 2, getHeight() - bandHeight);
    addAndMakeVisible (*linkButton);

    editorPanel = std::make_unique<BrindleEditor> (brindleProcessor);
    editorPanel->setEditorBounds (0, 24, getWidth(), getHeight() - 44);
    addAndMakeVisible (*editorPanel);
}

BrindleAudioProcessorEditor::~BrindleAudioProcessorEditor() = default;

void BrindleAudioProcessorEditor::paint (juce::Graphics& g) { g.drawImageAt (background, 0, 0); }

void BrindleAudioProcessorEditor::resized()
{
    background = Gradients::makeStandardBackground (getWidth(), getHeight());
}
