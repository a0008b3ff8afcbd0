/*
 * Pins down the look and behaviour of the toolkit's editor base: where the preset bar's widgets
 * sit, what a fresh editor holds, how the background is drawn and what saving writes. A derived
 * struct makes the base's inherited members public, and the layout tests copy the widgets' bounds
 * into one value that is compared field by field. The expected numbers are exact pixels, so a
 * change to the layout needs the tables here changed with it.
 */
#include "toolkit/KestrelEditorBase.h"
#include "tests/FakeFileDialogs.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
    using Bounds = juce::Rectangle<int>;

    /** Lets the tests see the base's widgets and its outline switch. */
    struct OpenEditorBase : public KestrelEditorBase
    {
        using KestrelEditorBase::backgroundImage;
        using KestrelEditorBase::drawOutline;
        using KestrelEditorBase::headlineLabel;
        using KestrelEditorBase::loadButton;
        using KestrelEditorBase::nextButton;
        using KestrelEditorBase::presetFileNameLabel;
        using KestrelEditorBase::presetLabel;
        using KestrelEditorBase::previousButton;
        using KestrelEditorBase::saveButton;
    };

    // The tables and boundsOf fill this by position, and all the fields have the same type, so a
    // changed order would still compile and compare the wrong widgets.
    struct BarBounds
    {
        Bounds headline, preset, fileName, previous, next, load, save;
    };

    BarBounds boundsOf (const OpenEditorBase& base)
    {
        return { base.headlineLabel->getBounds(),       base.presetLabel->getBounds(),
                 base.presetFileNameLabel->getBounds(), base.previousButton->getBounds(),
                 base.nextButton->getBounds(),          base.loadButton->getBounds(),
                 base.saveButton->getBounds() };
    }

    // Uses EXPECT throughout, so one run reports each widget that is out of place; the context
    // tells which row it came from.
    void expectBounds (const BarBounds& actual, const BarBounds& expected, const char* context)
    {
        EXPECT_EQ (actual.headline, expected.headline) << context << ": headline";
        EXPECT_EQ (actual.preset, expected.preset) << context << ": \"Preset:\"";
        EXPECT_EQ (actual.fileName, expected.fileName) << context << ": file name";
        EXPECT_EQ (actual.previous, expected.previous) << context << ": previous";
        EXPECT_EQ (actual.next, expected.next) << context << ": next";
        EXPECT_EQ (actual.load, expected.load) << context << ": Load";
        EXPECT_EQ (actual.save, expected.save) << context << ": Save";
    }

    TEST (KestrelEditorBase, LaysOutThePresetBarFromTheWidth)
    {
        // Shared by the rows because this label stays where the constructor put it, whatever the
        // width.
        const Bounds presetLabel (60, 4, 228, 20);
        struct Layout
        {
            const char* context;
            int width;
            const char* headline;
            BarBounds expected;
        };
        // The bar is laid out from the right edge. At 400 wide, Save starts at 400 - 4 - 40 = 356,
        // Load at 356 - 4 - 40 = 312, next at 312 - 16 - 4 = 292 and previous at 292 - 16 = 276.
        // The file name ends 4 before that, at 272: with a headline it takes half the width, 200,
        // and starts at 72; without one it reaches back to 4 and is 268 wide. At 401 the half is
        // cut to 200, and the odd pixel moves the start to 73.
        const Layout table[] = {
            { "400 wide with a headline",
              400,
              "Sub-Editor",
              { { 4, 4, 400, 16 },
                presetLabel,
                { 72, 4, 200, 16 },
                { 276, 4, 16, 16 },
                { 292, 4, 16, 16 },
                { 312, 4, 40, 16 },
                { 356, 4, 40, 16 } } },
            { "400 wide without a headline",
              400,
              "",
              { { 4, 4, 400, 16 },
                presetLabel,
                { 4, 4, 268, 16 },
                { 276, 4, 16, 16 },
                { 292, 4, 16, 16 },
                { 312, 4, 40, 16 },
                { 356, 4, 40, 16 } } },
            { "401 wide: the name takes the truncated half",
              401,
              "Sub-Editor",
              { { 4, 4, 401, 16 },
                presetLabel,
                { 73, 4, 200, 16 },
                { 277, 4, 16, 16 },
                { 293, 4, 16, 16 },
                { 313, 4, 40, 16 },
                { 357, 4, 40, 16 } } },
        };

        for (const auto& row : table)
        {
            OpenEditorBase base;
            // Set before the bounds, so that the layout made for the new size already knows
            // whether there is a headline.
            base.setHeadlineText (row.headline);
            base.setEditorBounds (0, 0, row.width, 100);
            expectBounds (boundsOf (base), row.expected, row.context);
            EXPECT_EQ (base.getBounds(), Bounds (0, 0, row.width, 100)) << row.context;
        }
    }

    TEST (KestrelEditorBase, StartsWithItsConstructorLayoutAndATinyBackground)
    {
        const OpenEditorBase base;

        // No size has been set yet, so these are the constructor's positions: the headline has no
        // width, the arrow buttons sit at the origin, and Load and Save are 44 by 20 where a
        // laid-out bar has them 40 by 16.
        expectBounds (boundsOf (base),
                      { { 4, 4, 0, 16 },
                        { 60, 4, 228, 20 },
                        { 100, 4, 188, 20 },
                        { 0, 0, 16, 16 },
                        { 0, 0, 16, 16 },
                        { 336, 4, 44, 20 },
                        { 384, 4, 44, 20 } },
                      "fresh");
        EXPECT_EQ (base.getHeadlineText(), "Sub-Editor");
        EXPECT_TRUE (base.presetFileNameLabel->getText().isEmpty());
        // The image already exists at one pixel, so it is valid before the editor has a size.
        EXPECT_EQ (base.backgroundImage.getBounds(), Bounds (0, 0, 1, 1));
        EXPECT_EQ (base.backgroundImage.getFormat(), juce::Image::RGB);
    }

    TEST (KestrelEditorBase, HidingThePresetBarKeepsTheHeadlineAndLaysOutAgain)
    {
        OpenEditorBase base;
        // The origin is not zero, so a layout that reset the editor's position while the bar is
        // switched would show.
        base.setBounds (10, 20, 400, 100);

        // Hides the bar and then shows it again on the same editor, so the second pass also checks
        // that hiding can be undone.
        for (const auto visible : { false, true })
        {
            base.setPresetBarVisible (visible);

            for (auto* widget : std::initializer_list<juce::Component*>{ base.presetLabel.get(),
                                                                         base.presetFileNameLabel.get(),
                                                                         base.previousButton.get(),
                                                                         base.nextButton.get(),
                                                                         base.loadButton.get(),
                                                                         base.saveButton.get() })
                EXPECT_EQ (widget->isVisible(), visible) << widget->getName();

            EXPECT_TRUE (base.headlineLabel->isVisible());
            EXPECT_EQ (base.getBounds(), Bounds (10, 20, 400, 100));
            // Relative to the editor, so the origin of 10, 20 plays no part: 400 - 4 - 40 = 356,
            // with the bar hidden as well as shown.
            EXPECT_EQ (base.saveButton->getBounds(), Bounds (356, 4, 40, 16));
        }
    }

    TEST (KestrelEditorBase, TheOutlineFramesTheBackgroundInBlack)
    {
        const auto blueGrey = juce::Colour (190, 200, 225);

        for (const auto outline : { true, false })
        {
            OpenEditorBase base;
            base.drawOutline = outline;
            base.setEditorBounds (0, 0, 40, 30);
            // Called after the switch and the size are both set, as the image is drawn from them.
            base.rebuildBackground();
            const auto& image = base.backgroundImage;

            ASSERT_EQ (image.getBounds(), Bounds (0, 0, 40, 30));
            // The last pixel of a 40 by 30 image is at 39, 29. The gradient colours below follow
            // the same order: white at the top left and bottom right, blue-grey at the other two
            // corners.
            const juce::Point<int> corners[] = { { 0, 0 }, { 39, 0 }, { 0, 29 }, { 39, 29 } };
            const juce::Colour gradient[] = { juce::Colours::white,
                                              blueGrey,
                                              blueGrey,
                                              juce::Colours::white };

            for (size_t i = 0; i < std::size (corners); ++i)
                EXPECT_EQ (image.getPixelAt (corners[i].x, corners[i].y),
                           outline ? juce::Colours::black : gradient[i])
                    << "outline " << outline << ", corner " << i;

            // One pixel in from the corner must not be black in either case, so a thicker frame
            // would fail here.
            EXPECT_NE (image.getPixelAt (1, 1), juce::Colours::black) << "the frame is one pixel wide";
        }
    }

    TEST (KestrelEditorBase, SavingWithItsOwnHookWritesAnEmptyBaseStateRoot)
    {
        const TempFolder temp;
        OpenEditorBase base;
        auto dialogs = std::make_unique<FakeFileDialogs>();
        // The answer is set before the dialogs are handed over, because the moved-from pointer is
        // null afterwards.
        dialogs->answer = temp.file ("Plain");
        base.setFileDialogs (std::move (dialogs));

        // The fake dialog answers "Plain" without an extension, while the file and the label below
        // carry "Plain.xml", so saving has to add it.
        base.savePresetWithDialog();

        // The text is compared whole, with the header, the blank line and the CRLF line ends that
        // JUCE writes by default. The root has neither attributes nor children, because the base
        // adds no state of its own.
        EXPECT_EQ (temp.file ("Plain.xml").loadFileAsString(),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KestrelEditorBaseState/>\r\n");
        EXPECT_EQ (base.presetFileNameLabel->getText(), "Plain.xml");
    }
} // namespace
