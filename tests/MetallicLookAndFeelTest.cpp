/*
 * Draws a toggle button through MetallicLookAndFeel into an image in memory and judges the pixels.
 * Some tests compare them with colours worked out from the expected bevel, fill and frame, others
 * with a second drawing that has to look the same. The fixture's button lives for one test and
 * keeps its size, name and states from one drawTile to the next, so the order of the setters
 * within a test matters.
 */
#include "toolkit/MetallicLookAndFeel.h"
#include "tests/ImageChecks.h"

#include <gtest/gtest.h>

namespace
{
    class MetallicTile : public ::testing::Test
    {
    protected:
        // The image takes its size from the button, so setSize must come first. The two flags go
        // straight to the look and feel and leave the button's own state alone, which lets a test
        // make them disagree.
        juce::Image drawTile (juce::Colour background, bool isMouseOver = false, bool isDown = false)
        {
            auto image = ImageChecks::filledImage (button.getWidth(), button.getHeight(), background);
            juce::Graphics g (image);
            lookAndFeel.drawToggleButton (g, button, isMouseOver, isDown);
            return image;
        }

        MetallicLookAndFeel lookAndFeel;
        juce::ToggleButton button;
    };

    // The colours expected in one toggle state. Pressing swaps light and dark: raised has a white
    // top left, pressed a dark one. fillStart and fillEnd are the greys at the two ends of the
    // diagonal gradient.
    struct Look
    {
        bool pressed;
        juce::Colour bevelTopLeft, bevelBottomRight;
        juce::uint8 fillStart, fillEnd;
    };

    // One pixel to check and the part of the tile that colours it. bevelOpacity counts only for
    // the two bevel sources; fill samples leave it at 0.
    struct Sample
    {
        int x, y;
        enum
        {
            topLeft,
            bottomRight,
            fill
        } source;
        float bevelOpacity;
    };

    TEST_F (MetallicTile, HasBevelRingTranslucentFillAndBlackFrame)
    {
        const Look looks[] = { { false, juce::Colours::white, juce::Colour (50, 50, 50), 255, 150 },
                               { true, juce::Colour (40, 40, 40), juce::Colour (80, 80, 80), 220, 120 } };
        // The bevel fades inwards: ring i is drawn at (4 - i) / 4, and its sides at three quarters of that.
        const Sample samples[] = {
            { 10, 1, Sample::topLeft, 0.75f },
            { 10, 2, Sample::topLeft, 0.5f },
            { 10, 3, Sample::topLeft, 0.25f },
            { 1, 10, Sample::topLeft, 0.5625f },
            { 3, 10, Sample::topLeft, 0.1875f },
            { 10, 18, Sample::bottomRight, 0.75f },
            { 10, 16, Sample::bottomRight, 0.25f },
            { 18, 10, Sample::bottomRight, 0.5625f },
            { 16, 10, Sample::bottomRight, 0.1875f },
            { 4, 4, Sample::fill, 0 },
            { 10, 10, Sample::fill, 0 },
            { 15, 15, Sample::fill, 0 },
            { 15, 4, Sample::fill, 0 },
        };
        // Bevel and fill are greys, and this blue has no red or green, so those two channels show
        // directly how much of the grey was laid over it.
        const juce::Colour background (0, 0, 255);
        button.setSize (20, 20);

        for (const auto& look : looks)
        {
            button.setToggleState (look.pressed, juce::dontSendNotification);
            const auto tile = drawTile (background);

            // Visits the outermost pixel on all four sides. The frame is opaque, so it must match
            // exactly, with no background showing through.
            for (int i = 0; i < 20; ++i)
                for (const auto& edge : { juce::Point<int> (i, 0), { i, 19 }, { 0, i }, { 19, i } })
                    EXPECT_EQ (tile.getPixelAt (edge.x, edge.y), juce::Colours::black) << edge.toString();

            for (const auto& s : samples)
            {
                // The fill's gradient runs along the diagonal from (0, 0) to (20, 20).
                const auto along = ((float) s.x + 0.5f + (float) s.y + 0.5f) / 40.0f;
                // Half a pixel is added to each coordinate to measure at the pixel's centre. At
                // (4, 4) along is 9 / 40 = 0.225, so the raised grey is 255 - 0.225 * 105 =
                // 231.375, rounded to 231, before it is blended with the background.
                const auto fillGrey = (juce::uint8) juce::roundToInt (
                    juce::jmap (along, (float) look.fillStart, (float) look.fillEnd));
                const auto expected =
                    s.source == Sample::fill
                        ? ImageChecks::over (juce::Colour (fillGrey, fillGrey, fillGrey),
                                             150.0f / 255.0f,
                                             background)
                        : ImageChecks::over (s.source == Sample::topLeft ? look.bevelTopLeft
                                                                         : look.bevelBottomRight,
                                             s.bevelOpacity,
                                             background);

                EXPECT_TRUE (ImageChecks::isNear (tile.getPixelAt (s.x, s.y), expected, 3))
                    << (look.pressed ? "pressed" : "raised") << " at (" << s.x << ", " << s.y
                    << "): " << tile.getPixelAt (s.x, s.y).toDisplayString (false) << " instead of "
                    << expected.toDisplayString (false);
            }
        }
    }

    TEST_F (MetallicTile, ToggledOnLooksHeldDownAndHoveringChangesNothing)
    {
        button.setSize (20, 20);
        const auto background = juce::Colours::orange;
        const auto raised = drawTile (background);

        button.setState (juce::Button::buttonDown);
        const auto heldDown = drawTile (background, true, true);
        // If held down and raised looked alike, the comparisons below would prove nothing.
        EXPECT_FALSE (ImageChecks::samePixels (heldDown, raised));

        button.setState (juce::Button::buttonNormal);
        // The button is back to normal here, so the toggle state alone has to give the held-down
        // look, with or without the hover flag.
        button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (ImageChecks::samePixels (drawTile (background), heldDown));
        EXPECT_TRUE (ImageChecks::samePixels (drawTile (background, true, false), heldDown));

        button.setToggleState (false, juce::dontSendNotification);
        button.setState (juce::Button::buttonOver);
        EXPECT_TRUE (ImageChecks::samePixels (drawTile (background, true, false), raised));
        // The flag says down while the button's own state is only over, and the tile must still be
        // raised: the look follows the button, not the flag.
        EXPECT_TRUE (ImageChecks::samePixels (drawTile (background, true, true), raised));
    }

    TEST_F (MetallicTile, DrawsTheNameCentredInBlack)
    {
        // The text comes from the component's name, so setName is used and not setButtonText.
        button.setName ("Load");
        button.setSize (60, 24);
        const auto tile = drawTile (juce::Colours::white);

        // Inside the bevel only the text is darker than the translucent grey fill.
        juce::Rectangle<int> ink;
        juce::Colour darkest = juce::Colours::white;

        // Leaves out four pixels on each side: 60 - 4 = 56 and 24 - 4 = 20.
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < 56; ++x)
            {
                const auto pixel = tile.getPixelAt (x, y);

                // The fill cannot pass for text: its darkest raised grey, 150, at 150/255 over
                // white gives about 193, a brightness of 0.76. ink grows to the box around the
                // dark pixels; (25, 8) and (27, 6) give a box of 3 by 3 at (25, 6).
                if (pixel.getBrightness() < 0.5f)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                        : ink.getUnion (juce::Rectangle<int> (x, y, 1, 1));

                if (pixel.getBrightness() < darkest.getBrightness())
                    darkest = pixel;
            }

        ASSERT_FALSE (ink.isEmpty());
        EXPECT_NEAR (ink.toFloat().getCentreX(), 30.0f, 1.0f) << ink.toString();
        // The middle of the tile is (30, 12). Height gets more tolerance because "Load" has no
        // descenders, so its ink need not be centred in the font's line.
        EXPECT_NEAR (ink.toFloat().getCentreY(), 12.0f, 2.0f) << ink.toString();
        EXPECT_GT (ink.getWidth(), 20) << ink.toString();
        // Smoothed edges leave many text pixels grey, so only the darkest one is compared with
        // black.
        EXPECT_TRUE (ImageChecks::isNear (darkest, juce::Colours::black, 30))
            << darkest.toDisplayString (false);
    }

    TEST_F (MetallicTile, CutsATooLongNameWithoutEllipsis)
    {
        const juce::String name ("Loadpresetfile");
        button.setSize (40, 20);
        button.setName (name);
        const auto cut = drawTile (juce::Colours::white);

        // What shows is the longest start of the name that fits the 32 pixels inside the bevel, in the
        // context's default font, as if it were the whole name.
        auto shown = name;

        // 32 is the width of 40 less four pixels on either side. Letters go from the end one at a
        // time until the rest fits.
        while (juce::Font().getStringWidthFloat (shown) > 32.0f)
            shown = shown.dropLastCharacters (1);

        ASSERT_GT (shown.length(), 1);
        button.setName (shown);
        // Equal pixels also fix where the cut name stands; an ellipsis or another offset would
        // show up as a difference.
        EXPECT_TRUE (ImageChecks::samePixels (drawTile (juce::Colours::white), cut)) << shown;
    }

    TEST_F (MetallicTile, LeavesBlackAsTheCurrentColour)
    {
        button.setSize (40, 20);
        button.setName ("Save");

        for (const bool toggled : { false, true })
        {
            button.setToggleState (toggled, juce::dontSendNotification);
            auto image = ImageChecks::filledImage (40, 20, juce::Colours::white);
            // The context is made here and not in drawTile because it has to outlive the drawing
            // call, so that its current colour can be used afterwards.
            juce::Graphics g (image);
            lookAndFeel.drawToggleButton (g, button, false, false);
            // Fills with whatever colour is current. Only opaque black covers the white and the
            // tile completely.
            g.fillAll();

            EXPECT_TRUE (
                ImageChecks::samePixels (image, ImageChecks::filledImage (40, 20, juce::Colours::black)))
                << toggled;
        }
    }
} // namespace
