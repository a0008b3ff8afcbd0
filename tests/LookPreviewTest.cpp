/*
 * Paints a small panel of symbol and toggle buttons off screen, writes the picture four times
 * enlarged as a PNG beside the test executable, and reads the file back to compare its pixels with
 * the image in memory. The PNG stays there for a person to look at. The test checks only that the
 * file holds what was drawn, not how it looks.
 */
#include "tests/ImageChecks.h"
#include "toolkit/Gradients.h"
#include "toolkit/MetallicLookAndFeel.h"
#include "toolkit/SymbolButton.h"

#include <gtest/gtest.h>

namespace
{
    /** A strip like the editors' preset bar: tiles over the standard background. */
    class PreviewPanel : public juce::Component
    {
    public:
        PreviewPanel()
        {
            // Children with no look-and-feel of their own use their parent's, so this one call
            // reaches the buttons too.
            setLookAndFeel (&lookAndFeel);
            setSize (160, 48);
            minus.setSymbolIndex (SymbolButton::minusSymbol);
            plus.setSymbolIndex (SymbolButton::plusSymbol);
            heldPlus.setSymbolIndex (SymbolButton::plusSymbol);
            heldPlus.setToggleState (true, juce::dontSendNotification);
            save.setToggleState (true, juce::dontSendNotification);
            place (minus, { 8, 4, 16, 16 });
            place (plus, { 28, 4, 16, 16 });
            place (load, { 52, 4, 40, 16 });
            place (save, { 96, 4, 40, 16 });
            place (heldPlus, { 8, 24, 20, 20 });
        }

        // The Component base outlives the members, so its pointer to lookAndFeel is cleared before
        // that member is destroyed.
        ~PreviewPanel() override { setLookAndFeel (nullptr); }

        void paint (juce::Graphics& g) override
        {
            Gradients::drawStandardBackground (g, 0, 0, getWidth(), getHeight());
        }

    private:
        void place (juce::Component& child, juce::Rectangle<int> bounds)
        {
            child.setBounds (bounds);
            addAndMakeVisible (child);
        }

        MetallicLookAndFeel lookAndFeel;
        SymbolButton minus, plus, heldPlus;
        juce::ToggleButton load{ "Load" }, save{ "Save" };
    };

    TEST (LookPreview, WritesAPngOfTilesOverTheGradient)
    {
        PreviewPanel panel;
        // Opaque and enlarged without smoothing, so that single pixels can be seen.
        const auto preview =
            panel.createComponentSnapshot (panel.getLocalBounds())
                .convertedToFormat (juce::Image::RGB)
                .rescaled (panel.getWidth() * 4, panel.getHeight() * 4, juce::Graphics::lowResamplingQuality);
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                              .getSiblingFile ("look-preview.png");
        // FileOutputStream appends to a file that exists, so the picture of an earlier run has to
        // go first.
        file.deleteFile();

        {
            // The stream lives in its own block so that it is flushed and closed before the file
            // is loaded below.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (preview, out));
        }

        EXPECT_TRUE (ImageChecks::samePixels (juce::ImageFileFormat::loadFrom (file), preview))
            << file.getFullPathName();
    }
} // namespace
