/*
 * Checks how a scale factor for the editor is chosen and what the editor looks like at that
 * factor. The first tests give EditorScale texts and numbers and expect a factor or an empty
 * optional. The others draw an EditorHolder into an image and read its pixels; where they need a
 * widget's place, they take it from a separate unscaled editor and multiply it by the factor. The
 * tooltip test alone asks for a display, as it looks at a second window and runs the message loop.
 */
#include "embedding/EditorScale.h"
#include "core/BrindleAudioProcessor.h"
#include "embedding/EditorHolder.h"
#include "tests/ComponentSearch.h"
#include "tests/PeerInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace
{
    using Bounds = juce::Rectangle<int>;

    // A dpi of 110 gives 110 / 96 = 1.146, which rounds to 1.25. Results out of range are dropped,
    // not clamped: 72 gives 0.75 and 480 gives 5, and neither yields a factor. Spaces around the
    // name and a missing line end are accepted, but the name must be Xft.dpi in full, so Xft.dpiX
    // and the wildcard *dpi do not count.
    TEST (EditorScale, TakesXftDpiOverNinetySixToTheNearestQuarter)
    {
        const struct
        {
            const char* resources;
            std::optional<float> factor;
        } rows[] = {
            { "Xft.dpi:\t192\n", 2.0f }, { "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5f },
            { "Xft.dpi: 120", 1.25f },   { "  Xft.dpi  :  110  \n", 1.25f },
            { "Xft.dpi:\t96\n", 1.0f },  { "Xft.dpi:\t384\n", 4.0f },
            { "Xft.dpi:\t72\n", {} },    { "Xft.dpi:\t480\n", {} },
            { "Xft.dpi:\t-192\n", {} },  { "Xft.dpi:\n", {} },
            { "Xft.dpi:\tlarge\n", {} }, { "Xft.dpiX:\t192\n", {} },
            { "*dpi:\t192\n", {} },      { "", {} },
        };

        for (const auto& row : rows)
            EXPECT_EQ (EditorScale::fromXResources (row.resources), row.factor) << row.resources;
    }

    // The whole text has to be one number in range: 2x and 1.5 are refused rather than read as 2
    // and 1, and 22 is not taken by its first digit. A null pointer stands for an unset variable.
    TEST (EditorScale, TakesGdkScaleAsAWholeNumberOnly)
    {
        const struct
        {
            const char* value;
            std::optional<float> factor;
        } rows[] = { { "1", 1.0f }, { "2", 2.0f }, { "3", 3.0f }, { "0", {} },  { "1.5", {} },  { "-2", {} },
                     { "2x", {} },  { "", {} },    { "5", {} },   { "22", {} }, { nullptr, {} } };

        for (const auto& row : rows)
            EXPECT_EQ (EditorScale::fromGdkScale (row.value), row.factor)
                << (row.value ? row.value : "unset");
    }

    TEST (EditorScale, TakesAHostsFactorOnlyWhereAWindowCanHaveIt)
    {
        // Both ends of the range, 0.5 and 4, are themselves accepted; 0.49 and 4.01 below fall
        // just outside.
        for (const auto factor : { 0.5f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f })
            EXPECT_EQ (EditorScale::fromHost (factor), factor);

        // NaN needs its own row because every comparison with it is false, so a check for being
        // below or above the range would let it through.
        for (const auto factor : { 0.0f,
                                   -1.0f,
                                   0.49f,
                                   4.01f,
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity() })
            EXPECT_EQ (EditorScale::fromHost (factor), std::nullopt) << factor;
    }

    // What the host's window shows: the holder and the scaled editor in it.
    juce::Image holderSnapshot (BrindleAudioProcessor& processor, float scale)
    {
        // The snapshot's own scale stays 1, so any enlargement in the picture comes from the
        // holder.
        const auto holder = EditorHolder::makeFor (processor, scale);
        return holder->createComponentSnapshot (holder->getLocalBounds(), true, 1.0f);
    }

    // A field's place in logical units, in the editor as it is made.
    Bounds logicalBoundsOf (BrindleAudioProcessor& processor, const juce::String& name)
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto* const found = ComponentSearch::named (*editor, name);
        EXPECT_NE (found, nullptr) << name;
        // A name that is not found gives empty bounds, so the editor is still released in the
        // right order below.
        const auto bounds =
            found != nullptr ? editor->getLocalArea (found, found->getLocalBounds()) : Bounds();
        // JUCE expects this call before an editor is destroyed. It clears the processor's active
        // editor, which createEditorIfNeeded() would otherwise hand out again.
        processor.editorBeingDeleted (editor.get());
        return bounds;
    }

    // The 1x picture stretched to the scale, as a host or desktop stretches an editor that does
    // not scale itself.
    juce::Image stretched (const juce::Image& image, int scale)
    {
        juce::Image result (juce::Image::ARGB, image.getWidth() * scale, image.getHeight() * scale, true);
        juce::Graphics g (result);
        // Interpolating between pixels turns hard edges into greys, which shareOfHalfTones()
        // counts.
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) scale));
        return result;
    }

    // Of the pixels that ink touches, the share that are neither ink nor paper: a blurred edge
    // has more of them.
    double shareOfHalfTones (const juce::Image& image, Bounds area)
    {
        // Brightness below 0.8 counts as ink, and the part of it above 0.2 as half-tones: pixels
        // of 0.1, 0.5, 0.7 and 1.0 give 2 / 3.
        int inked = 0, halfTones = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto brightness = image.getPixelAt (x, y).getBrightness();
                inked += brightness < 0.8f ? 1 : 0;
                halfTones += brightness > 0.2f && brightness < 0.8f ? 1 : 0;
            }

        // Without ink the result is the worst share, 1, so a scaled picture that lost its text
        // cannot pass as sharp.
        return inked > 0 ? (double) halfTones / inked : 1.0;
    }

    TEST (ScaledEditor, TheHolderCoversTheScaledSize)
    {
        BrindleAudioProcessor processor;
        const struct
        {
            float scale;
            int width, height;
        } rows[] = { { 1.0f, 324, 140 }, { 1.25f, 405, 175 }, { 1.5f, 486, 210 }, { 2.0f, 648, 280 } };

        // holderSnapshot() destroys its holder before it returns, so one processor can serve all
        // the rows.
        for (const auto& row : rows)
        {
            const auto image = holderSnapshot (processor, row.scale);
            EXPECT_EQ (image.getBounds(), Bounds (row.width, row.height)) << row.scale;
        }
    }

    TEST (ScaledEditor, AtOneEveryPixelIsTheEditorsOwn)
    {
        BrindleAudioProcessor processor;
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        const auto own = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        // The processor has to let go of this editor before a holder is made for it; the object
        // itself lives until the test ends.
        processor.editorBeingDeleted (editor.get());

        const auto held = holderSnapshot (processor, 1.0f);
        ASSERT_EQ (held.getBounds(), own.getBounds());

        // ASSERT stops at the first pixel that differs, instead of reporting up to 324 * 140 =
        // 45360 of them.
        for (int y = 0; y < own.getHeight(); ++y)
            for (int x = 0; x < own.getWidth(); ++x)
                ASSERT_EQ (held.getPixelAt (x, y), own.getPixelAt (x, y)) << x << ", " << y;
    }

    TEST (ScaledEditor, AtTwoAValueFieldsFrameIsTwoPixelsOfBlack)
    {
        BrindleAudioProcessor processor;
        // Multiplying by 2 doubles position and size alike, which turns logical units into pixels
        // of the scaled picture.
        const auto field = logicalBoundsOf (processor, "EditM11") * 2;
        const auto image = holderSnapshot (processor, 2.0f);
        const auto y = field.getCentreY();

        // getRight() is one past the last column, so - 2 and - 1 are the frame's two columns on
        // that side. The white pixels found 2 further in show that the frame is no thicker.
        for (const auto x : { field.getX(), field.getX() + 1, field.getRight() - 2, field.getRight() - 1 })
            EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::black) << x;

        EXPECT_EQ (image.getPixelAt (field.getX() + 2, y), juce::Colours::white);
        EXPECT_EQ (image.getPixelAt (field.getCentreX(), field.getY()), juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (field.getCentreX(), field.getY() + 1), juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (field.getCentreX(), field.getY() + 2), juce::Colours::white);
    }

    TEST (ScaledEditor, AtTwoTextIsSharperThanTheOneTimesPictureStretched)
    {
        BrindleAudioProcessor processor;
        const auto native = holderSnapshot (processor, 2.0f);
        const auto blurred = stretched (holderSnapshot (processor, 1.0f), 2);

        for (const auto* name : { "M11", "Headline" })
        {
            const auto area = logicalBoundsOf (processor, name) * 2;
            const auto sharp = shareOfHalfTones (native, area), soft = shareOfHalfTones (blurred, area);
            // The scaled text needs over a quarter fewer half-tones than the stretched one:
            // against a blurred share of 0.6 it must stay below 0.45.
            EXPECT_LT (sharp, soft * 0.75) << name << ": " << sharp << " against " << soft;
        }
    }

    // The Desktop lists JUCE's top-level windows, so the tooltip is found there without asking the
    // editor for it.
    juce::TooltipWindow* visibleTooltip()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* const tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i));
                tip != nullptr && tip->isVisible())
                return tip;

        return nullptr;
    }

    // A tooltip is a window of its own, which has to take the factor from the editor.
    TEST (ScaledEditor, AtTwoATooltipIsDrawnAtTwoToo)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "tooltips are windows of their own";

        BrindleAudioProcessor processor;
        const auto holder = EditorHolder::makeFor (processor, 2.0f);
        PeerInput input (*holder);
        auto* const name = ComponentSearch::named<juce::Label> (*holder, "M21");
        auto* const other = ComponentSearch::named<juce::Label> (*holder, "M11");
        ASSERT_NE (name, nullptr);
        ASSERT_NE (other, nullptr);

        // The click on another label makes the window active before the hover. The message loop
        // then has to run, here for 1500 ms, because the tooltip comes up from a timer.
        input.click (*other);
        input.hover (*name);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

        auto* const tip = visibleTooltip();
        ASSERT_NE (tip, nullptr) << "no tooltip after 1.5 s";
        EXPECT_EQ (tip->getDesktopScaleFactor(), 2.0f);
        ASSERT_NE (tip->getPeer(), nullptr);
        // The tooltip's own width is in logical units and its peer's in pixels, so a width of 100
        // must give a window of 200.
        EXPECT_EQ (tip->getPeer()->getBounds().getWidth(), 2 * tip->getWidth()) << "the window's pixels";
    }
} // namespace
