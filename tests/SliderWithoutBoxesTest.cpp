/*
 * Draws sliders straight through the look-and-feel into an image filled with white, then compares
 * single pixels with positions and greys worked out by hand. Each test first gives the shared
 * slider its size, which also sets the size of the image, and then calls one of the fixture's two
 * drawing helpers. The linear tests cover the vertical scale and the empty horizontal one, the
 * rotary tests the pointer and the shaded discs.
 */
#include "toolkit/SliderWithoutBoxes.h"
#include "tests/ImageChecks.h"
#include "toolkit/MetallicLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour background = juce::Colours::white;

    class SliderDrawing : public ::testing::Test
    {
    protected:
        juce::Image drawLinear (juce::Slider::SliderStyle style)
        {
            auto image = ImageChecks::filledImage (slider.getWidth(), slider.getHeight(), background);
            juce::Graphics g (image);
            // The position arguments are deliberately wrong: the drawing must follow the value.
            lookAndFeel.drawLinearSlider (g,
                                          0,
                                          0,
                                          slider.getWidth(),
                                          slider.getHeight(),
                                          33.0f,
                                          33.0f,
                                          33.0f,
                                          style,
                                          slider);
            return image;
        }

        // The position is fixed at 0.5 and the sweep at pi, so the pointer stands at startAngle +
        // pi / 2. A start of -pi / 2 points it up, 0 to the right and pi / 2 down.
        juce::Image drawRotary (float startAngle)
        {
            auto image = ImageChecks::filledImage (slider.getWidth(), slider.getHeight(), background);
            juce::Graphics g (image);
            lookAndFeel.drawRotarySlider (g,
                                          0,
                                          0,
                                          slider.getWidth(),
                                          slider.getHeight(),
                                          0.5f,
                                          startAngle,
                                          startAngle + juce::MathConstants<float>::pi,
                                          slider);
            return image;
        }

        MetallicLookAndFeel lookAndFeel;
        SliderWithoutBoxes slider;
    };

    bool isBlack (juce::Colour c) { return ImageChecks::isNear (c, juce::Colours::black, 0); }

    // A one-pixel line centred on a pixel edge half-covers the two pixels beside it.
    bool isHalfGrey (juce::Colour c) { return ImageChecks::isNear (c, juce::Colour (128, 128, 128), 24); }

    TEST_F (SliderDrawing, VerticalScaleHasTrackTicksAndThumbAtTheValue)
    {
        struct Case
        {
            double value;
            int thumbTop;
        };
        // The thumb is 10 high in a slider of 100, which leaves 90 pixels of travel, and the value
        // grows upwards: top = (1 - value) * 90, so 0.5 gives 45.
        const Case table[] = { { 0.0, 90 }, { 0.5, 45 }, { 1.0, 0 } };
        slider.setSize (20, 100);
        slider.setRange (0.0, 1.0);

        for (const auto& c : table)
        {
            slider.setValue (c.value, juce::dontSendNotification);
            const auto image = drawLinear (juce::Slider::LinearVertical);
            const juce::Rectangle<int> thumb (0, c.thumbTop, 20, 10);
            // The thumb covers the ticks and the track behind it, so those are checked only in
            // rows outside it.
            const auto outsideThumb = [&thumb] (int y) { return y < thumb.getY() || y >= thumb.getBottom(); };

            for (int i = 0; i < 20; ++i)
            {
                EXPECT_TRUE (isBlack (image.getPixelAt (i, thumb.getY()))) << c.value << " top edge at " << i;
                EXPECT_TRUE (isBlack (image.getPixelAt (i, thumb.getBottom() - 1)))
                    << c.value << " bottom at " << i;
            }

            for (int y = thumb.getY(); y < thumb.getBottom(); ++y)
            {
                EXPECT_TRUE (isBlack (image.getPixelAt (0, y))) << c.value << " left edge at " << y;
                EXPECT_TRUE (isBlack (image.getPixelAt (19, y))) << c.value << " right edge at " << y;
            }

            // Five rows below the top edge, clear of the outline: the thumb must have a filling
            // that is neither the outline's black nor the bare background.
            const auto inside = image.getPixelAt (10, thumb.getY() + 5);
            EXPECT_FALSE (isBlack (inside) || inside == background) << c.value;

            // Left of the ticks nothing is drawn outside the thumb.
            for (int y = 0; y < 100; ++y)
                EXPECT_TRUE (!outsideThumb (y) || image.getPixelAt (2, y) == background)
                    << c.value << " at y " << y;

            // Eleven ticks at y = 5 + 9 i from x 4 to 16, a track at x = 10 from y 5 to 95.
            for (int i = 0; i <= 10; ++i)
            {
                // The upper of the two rows a tick half-covers. Tick 5 lies at y = 5 + 9 * 5 = 50,
                // on the edge between rows 49 and 50, so tickRow is 49.
                const auto tickRow = 4 + 9 * i;

                // Testing the upper row is enough, as the thumb hides both rows of a tick or
                // neither. It hides tick 10 at value 0, tick 5 at 0.5 and tick 0 at 1.
                if (outsideThumb (tickRow))
                {
                    EXPECT_TRUE (isHalfGrey (image.getPixelAt (6, tickRow))) << c.value << " tick " << i;
                    EXPECT_TRUE (isHalfGrey (image.getPixelAt (6, tickRow + 1))) << c.value << " tick " << i;
                    // A tick from x 4 to 16 fills columns 4 to 15, so columns 3 and 16 are the
                    // first ones clear of it.
                    EXPECT_EQ (image.getPixelAt (3, tickRow), background) << c.value << " tick " << i;
                    EXPECT_EQ (image.getPixelAt (16, tickRow), background) << c.value << " tick " << i;
                }

                // Four rows on is about half way to the next tick, where only the track shows.
                // After tick 10 that would be row 98, below the track's end at 95, hence i < 10.
                if (i < 10 && outsideThumb (tickRow + 4))
                {
                    EXPECT_EQ (image.getPixelAt (6, tickRow + 4), background)
                        << c.value << " after tick " << i;
                    // The track is centred on the edge x = 10, so it half-covers columns 9 and 10
                    // and leaves 11 clear.
                    EXPECT_TRUE (isHalfGrey (image.getPixelAt (9, tickRow + 4))) << c.value << " track " << i;
                    EXPECT_TRUE (isHalfGrey (image.getPixelAt (10, tickRow + 4)))
                        << c.value << " track " << i;
                    EXPECT_EQ (image.getPixelAt (11, tickRow + 4), background) << c.value << " track " << i;
                }
            }
        }
    }

    TEST_F (SliderDrawing, HorizontalScaleDrawsNothing)
    {
        slider.setSize (100, 20);
        const auto image = drawLinear (juce::Slider::LinearHorizontal);

        EXPECT_TRUE (ImageChecks::samePixels (image, ImageChecks::filledImage (100, 20, background)));
    }

    TEST_F (SliderDrawing, KnobPointerStartsAtTheCentreAndTurnsClockwiseFromUp)
    {
        // The centre is the pixel corner (20, 20), so a pointer along an axis covers pixels on
        // both sides of that line, 19 and 20.
        slider.setSize (40, 40);
        struct Case
        {
            float startAngle;
            juce::Point<int> onPointer, offPointer;
        };
        // Half way from the start angle to the start plus pi.
        const Case table[] = { { -juce::MathConstants<float>::halfPi, { 19, 2 }, { 19, 22 } },
                               { -juce::MathConstants<float>::halfPi, { 20, 18 }, { 30, 19 } },
                               { 0.0f, { 37, 19 }, { 19, 2 } },
                               { 0.0f, { 22, 20 }, { 17, 20 } } };

        // For each direction one row samples the pointer near the rim and one close to the centre.
        // Pointing up, (20, 18) is black but (19, 22), just past the centre, is not, so the
        // pointer doesn't reach across to the other side.
        for (const auto& c : table)
        {
            const auto image = drawRotary (c.startAngle);
            EXPECT_TRUE (isBlack (image.getPixelAt (c.onPointer.x, c.onPointer.y))) << c.onPointer.toString();
            EXPECT_FALSE (isBlack (image.getPixelAt (c.offPointer.x, c.offPointer.y)))
                << c.offPointer.toString();
        }
    }

    TEST_F (SliderDrawing, TallKnobFillsTheWidthCentredVertically)
    {
        // The knob is a square as wide as the slider, 40, and starts at y = (60 - 40) / 2 = 10.
        // Rows 0 to 9 and 50 to 59 must therefore stay background.
        slider.setSize (40, 60);
        // Pointing down keeps the pointer out of the sampled pixels above the centre.
        const auto image = drawRotary (juce::MathConstants<float>::halfPi);

        for (const auto rows : { juce::Range<int> (0, 10), juce::Range<int> (50, 60) })
            for (int y = rows.getStart(); y < rows.getEnd(); ++y)
                for (int x = 0; x < 40; ++x)
                    EXPECT_EQ (image.getPixelAt (x, y), background) << x << ", " << y;

        // The greys follow from the gradients at pixel centres. For (20, 12), on the middle disc
        // alone, the point (20.5, 12.5) lies (20.5 + 2.5) / 80 = 0.2875 of the way from white to
        // 100, and 255 - 155 * 0.2875 is about 210.
        struct Sample
        {
            int x, y;
            // Where the inner disc lies on top, the two are blended. At (26, 33) it is at its
            // brightest, 255, over a middle grey of about 158: 255 * 200 / 255 + 158 * 55 / 255 is
            // about 234.
            juce::uint8 grey;
            // Wider for the two samples on the outer ring, where anti-aliasing mixes in the
            // neighbouring colours.
            int tolerance;
        };
        // Outer grey disc (0, 10, 40, 40); middle disc (1, 11, 38, 38) white at (0, 10) to 100 at (40, 50);
        // inner disc (4, 14, 32, 32), 200 at both ends and 255 half way from (0, 40) to (40, 10), at alpha
        // 200. The outer disc shows only as a one-pixel ring, softened by its anti-aliased edge.
        const Sample samples[] = { { 20, 10, 128, 10 }, { 0, 30, 128, 10 }, { 20, 12, 210, 4 },
                                   { 12, 46, 160, 4 },  { 26, 33, 234, 4 }, { 10, 36, 214, 4 } };

        for (const auto& s : samples)
        {
            const auto pixel = image.getPixelAt (s.x, s.y);
            EXPECT_TRUE (ImageChecks::isNear (pixel, juce::Colour (s.grey, s.grey, s.grey), s.tolerance))
                << s.x << ", " << s.y << ": " << pixel.toDisplayString (false);
        }
    }
} // namespace
