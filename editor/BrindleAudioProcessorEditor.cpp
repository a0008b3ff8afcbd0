/*
 * Builds the plug-in's window and paints its background. The constructor fixes the size, then
 * stacks a headline, the BrindleEditor panel and a link button, placing them by that size. The
 * processor is handed on to the panel, which does the work of showing and changing the
 * coefficients. Painting reuses a background image until the size in physical pixels changes.
 */
#include "BrindleAudioProcessorEditor.h"

#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "editor/BrindleEditor.h"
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
        // The button shows the address without its scheme but opens the full one.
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
    // Must come before the children are placed, since their bounds are computed from getWidth and
    // getHeight.
    setSize (windowWidth, windowHeight);

    titleLabel = std::make_unique<juce::Label> ("Headline", BrindleIdentity::name);
    titleLabel->setBounds (0, 0, getWidth(), bandHeight);
    titleLabel->setFont (juce::Font (18.0f, juce::Font::plain));
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);

    linkButton = makeLinkButton();
    linkButton->setSize (linkWidth, bandHeight);
    // Centred on the bottom edge: 324 / 2 - 120 / 2 puts the left edge at 102, and 140 - 20 puts
    // the top at 120.
    linkButton->setTopLeftPosition (getWidth() / 2 - linkButton->getWidth() / 2, getHeight() - bandHeight);
    addAndMakeVisible (*linkButton);

    editorPanel = std::make_unique<BrindleEditor> (brindleProcessor);
    // The panel starts 4 pixels below the headline's band and is 140 - 44 = 96 high, so it ends at
    // 120, where the link begins.
    editorPanel->setEditorBounds (0, 24, getWidth(), getHeight() - 44);
    addAndMakeVisible (*editorPanel);
}

BrindleAudioProcessorEditor::~BrindleAudioProcessorEditor() = default;

// The gradient is made at the pixels it covers, so that a scaled editor draws it without
// resampling, the same whichever part of the window is painted.
void BrindleAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::roundToInt ((float) getWidth() * scale);
    const auto height = juce::roundToInt ((float) getHeight() * scale);

    // The image starts out null with a size of 0 x 0, so the first paint makes it. A move to a
    // display of another scale makes it anew.
    if (background.getWidth() != width || background.getHeight() != height)
        background = Gradients::makeStandardBackground (width, height);

    // Undoes the scale the context applies: at scale 2 the image is 648 x 280 and is drawn at half
    // size, so it covers 324 x 140 units with one image pixel to each screen pixel.
    g.drawImageTransformed (background, juce::AffineTransform::scale (1.0f / scale));
}
