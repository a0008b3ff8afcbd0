/*
 * Fixes the exact pixels that the gradient functions draw. A helper fills a canvas with one known
 * colour and draws the corner gradient at an offset into it, and another reads pixels back in the
 * gradient's own coordinates. Small tables hold worked blends, random corner colours check that
 * the corners come out unchanged, and a scan over whole canvases checks which area is painted.
 * Colours are compared without tolerance, so a change in rounding fails as well.
 */
#include "tests/ImageChecks.h"
#include "toolkit/Gradients.h"

#include <gtest/gtest.h>

namespace
{
    struct Corners
    {
        juce::Colour topLeft, topRight, bottomLeft, bottomRight;
    };

    // The gradient is drawn at an offset into a larger canvas, so that a shifted or scaled drawing shows.
    const juce::Point<int> offset (3, 2);
    // The coverage test takes a pixel of this colour as not painted, so no gradient drawn there
    // may contain it.
    const juce::Colour canvasColour (7, 77, 177);

    juce::Image drawGradient (int width, int height, const Corners& c)
    {
        // The additions leave a margin of 3 pixels left and right and 2 above and below, so
        // painting past any edge is visible. The image need not be cleared, as fillAll sets every
        // pixel.
        juce::Image canvas (juce::Image::RGB, width + 6, height + 4, false);
        juce::Graphics g (canvas);
        g.fillAll (canvasColour);
        Gradients::drawCornerGradient (g,
                                       offset.x,
                                       offset.y,
                                       width,
                                       height,
                                       c.topLeft,
                                       c.topRight,
                                       c.bottomLeft,
                                       c.bottomRight);
        return canvas;
    }

    juce::Colour gradientPixel (const juce::Image& canvas, int column, int row)
    {
        return canvas.getPixelAt (offset.x + column, offset.y + row);
    }

    struct ExpectedPixel
    {
        int size, column, row;
        juce::uint8 red, green, blue;
    };

    TEST (Gradients, StandardBackgroundBlendsWhiteAndBlueGreyExactly)
    {
        // White is at the top left and bottom right, (190, 200, 225) at the other two corners.
        // Fractions are dropped: halfway, red is (255 + 190) / 2 = 222.5 and gives 222. At size 5
        // a step is a quarter of the way, so red is 255 - 65 / 4 = 238.75 and gives 238.
        const ExpectedPixel table[] = {
            { 3, 0, 0, 255, 255, 255 }, { 3, 1, 0, 222, 227, 240 }, { 3, 2, 0, 190, 200, 225 },
            { 3, 0, 1, 222, 227, 240 }, { 3, 1, 1, 222, 227, 240 }, { 3, 2, 1, 222, 227, 240 },
            { 3, 0, 2, 190, 200, 225 }, { 3, 1, 2, 222, 227, 240 }, { 3, 2, 2, 255, 255, 255 },
            { 5, 0, 0, 255, 255, 255 }, { 5, 1, 0, 238, 241, 247 }, { 5, 2, 0, 222, 227, 240 },
            { 5, 3, 0, 206, 213, 232 }, { 5, 4, 0, 190, 200, 225 }, { 5, 0, 1, 238, 241, 247 },
            { 5, 1, 1, 230, 234, 243 },
        };

        for (const auto& p : table)
        {
            juce::Image image (juce::Image::RGB, p.size, p.size, true);
            juce::Graphics g (image);
            Gradients::drawStandardBackground (g, 0, 0, p.size, p.size);

            EXPECT_EQ (image.getPixelAt (p.column, p.row), juce::Colour (p.red, p.green, p.blue))
                << p.size << " x " << p.size << " at (" << p.column << ", " << p.row << ")";
        }
    }

    TEST (Gradients, OneRowOneColumnAndOnePixelShowTheirEdgeBlend)
    {
        // Four clearly different corners, so a wrong result shows which of them was used.
        const Corners corners{ juce::Colour (255, 0, 0),
                               juce::Colour (0, 255, 0),
                               juce::Colour (0, 0, 255),
                               juce::Colour (255, 255, 255) };
        struct Case
        {
            int width, height, column, row;
            juce::Colour expected;
        };
        // One row shows the bottom edge and not the top, one column the left edge and not the
        // right, so a single pixel is the bottom-left corner. The middle of 0 and 255 is 127.5,
        // which gives 127.
        const Case table[] = {
            // One row: bottom-left to bottom-right.
            { 3, 1, 0, 0, corners.bottomLeft },
            { 3, 1, 1, 0, juce::Colour (127, 127, 255) },
            { 3, 1, 2, 0, corners.bottomRight },
            // One column: top-left to bottom-left.
            { 1, 3, 0, 0, corners.topLeft },
            { 1, 3, 0, 1, juce::Colour (127, 0, 127) },
            { 1, 3, 0, 2, corners.bottomLeft },
            { 1, 1, 0, 0, corners.bottomLeft },
        };

        for (const auto& c : table)
        {
            const auto canvas = drawGradient (c.width, c.height, corners);
            EXPECT_EQ (gradientPixel (canvas, c.column, c.row), c.expected)
                << c.width << " x " << c.height << " at (" << c.column << ", " << c.row << ")";
        }
    }

    TEST (Gradients, CornersKeepTheirBytesAndIgnoreAlpha)
    {
        // With a fixed seed a byte that fails does so again in the next run.
        juce::Random random (5);
        // Both sides are at least 2, because with a single row or column the corners would share
        // pixels and could not all keep their colours.
        const juce::Point<int> sizes[] = { { 2, 2 }, { 7, 3 }, { 31, 17 }, { 2, 40 } };

        // Each possible byte value passes through red at the top left, green at the top right and
        // blue at the bottom left, so a rounding slip at any value is found.
        for (int byte = 0; byte < 256; ++byte)
        {
            const auto b = (juce::uint8) byte;
            const auto other = [&random] { return (juce::uint8) random.nextInt (256); };
            const Corners opaque{ juce::Colour (b, other(), (juce::uint8) (255 - byte)),
                                  juce::Colour (other(), b, other()),
                                  juce::Colour (other(), other(), b),
                                  juce::Colour (b, b, other()) };
            // The same colours with four different alphas. Even the corner with alpha 0 has to be
            // painted as if opaque; blending with the canvas would change the pixels.
            const Corners translucent{ opaque.topLeft.withAlpha ((juce::uint8) 0),
                                       opaque.topRight.withAlpha ((juce::uint8) 1),
                                       opaque.bottomLeft.withAlpha ((juce::uint8) 128),
                                       opaque.bottomRight.withAlpha ((juce::uint8) 254) };
            // The sizes take turns, so each is tried with 64 of the 256 values.
            const auto& size = sizes[byte % 4];
            const auto canvas = drawGradient (size.x, size.y, opaque);
            const auto right = size.x - 1, bottom = size.y - 1;

            EXPECT_EQ (gradientPixel (canvas, 0, 0), opaque.topLeft) << byte;
            EXPECT_EQ (gradientPixel (canvas, right, 0), opaque.topRight) << byte;
            EXPECT_EQ (gradientPixel (canvas, 0, bottom), opaque.bottomLeft) << byte;
            EXPECT_EQ (gradientPixel (canvas, right, bottom), opaque.bottomRight) << byte;
            EXPECT_TRUE (ImageChecks::samePixels (drawGradient (size.x, size.y, translucent), canvas))
                << byte;
        }
    }

    TEST (Gradients, CoversExactlyItsRectangle)
    {
        const Corners corners{ juce::Colours::white,
                               juce::Colours::black,
                               juce::Colours::red,
                               juce::Colours::blue };
        // A width of 0 and a height of -2 have to paint nothing. The margin still leaves a canvas
        // to look at: a height of -2 gives one 2 pixels high.
        const juce::Point<int> sizes[] = { { 4, 3 }, { 0, 3 }, { 3, -2 } };

        for (const auto& size : sizes)
        {
            const auto canvas = drawGradient (size.x, size.y, corners);
            // Negative sizes are raised to 0, which makes the rectangle empty, so it contains no
            // point and the whole canvas is expected untouched.
            const juce::Rectangle<int> covered (offset.x,
                                                offset.y,
                                                juce::jmax (0, size.x),
                                                juce::jmax (0, size.y));

            // Comparing the two truth values catches both a gap inside the rectangle and paint
            // outside it.
            for (int y = 0; y < canvas.getHeight(); ++y)
                for (int x = 0; x < canvas.getWidth(); ++x)
                    EXPECT_EQ (canvas.getPixelAt (x, y) == canvasColour, !covered.contains (x, y))
                        << size.toString() << " at " << x << ", " << y;
        }
    }
} // namespace
