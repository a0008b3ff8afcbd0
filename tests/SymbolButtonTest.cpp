/*
 * Checks the plus and minus signs of SymbolButton pixel by pixel instead of against stored
 * pictures. The fixture paints the button into an image, once with the bare face and once with a
 * symbol, and the darkening between the two tells how much black covers each pixel. That is
 * compared with the area computed from the rectangles where the bars should lie.
 */
#include "toolkit/SymbolButton.h"
#include "tests/ImageChecks.h"
#include "toolkit/MetallicLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    class SymbolButtonDrawing : public ::testing::Test
    {
    protected:
        SymbolButtonDrawing() { button.setLookAndFeel (&lookAndFeel); }
        ~SymbolButtonDrawing() override { button.setLookAndFeel (nullptr); }

        juce::Image snapshot (int symbol)
        {
            button.setSymbolIndex (symbol);
            // Over an opaque background, so that the translucent face keeps plain colour arithmetic.
            auto image =
                ImageChecks::filledImage (button.getWidth(), button.getHeight(), juce::Colours::white);
            juce::Graphics g (image);
            // Painting straight into the image needs no window, so these tests do not have to put
            // the button on a desktop.
            button.paintEntireComponent (g, false);
            return image;
        }

        // Declared before the button, and so destroyed after it: the button refers to the
        // look-and-feel without owning it.
        MetallicLookAndFeel lookAndFeel;
        SymbolButton button;
    };

    using Box = juce::Rectangle<float>;

    /** How much of the pixel the union of the bars covers. */
    float coverage (int x, int y, const juce::Array<Box>& bars)
    {
        const Box pixel ((float) x, (float) y, 1.0f, 1.0f);
        // Adds the area of each bar and takes away each pairwise overlap, which is exact for the
        // one or two bars used here; three bars over one spot would need a further term. For the
        // 16 x 16 plus, pixel (7, 7) lies in both bars and gives 1 + 1 - 1 = 1.
        float covered = 0.0f;

        for (int i = 0; i < bars.size(); ++i)
        {
            covered +=
                bars[i].getIntersection (pixel).getWidth() * bars[i].getIntersection (pixel).getHeight();

            for (int j = 0; j < i; ++j)
            {
                const auto both = bars[i].getIntersection (bars[j]).getIntersection (pixel);
                covered -= both.getWidth() * both.getHeight();
            }
        }

        return covered;
    }

    TEST_F (SymbolButtonDrawing, IsAnEmptySixteenPixelSquare)
    {
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 16, 16));
        EXPECT_TRUE (button.getName().isEmpty());
        EXPECT_TRUE (button.getButtonText().isEmpty());
    }

    TEST_F (SymbolButtonDrawing, BarsCoverWhereTheyShould)
    {
        struct Case
        {
            int width, height, symbol;
        };
        const Case table[] = {
            { 16, 16, SymbolButton::plusSymbol },
            { 16, 16, SymbolButton::minusSymbol },
            { 20, 20, SymbolButton::plusSymbol },
            { 20, 20, SymbolButton::minusSymbol },
            // The vertical bar on x = 7.5 covers column 7 fully and columns 6 and 8 by half.
            { 15, 16, SymbolButton::plusSymbol }
        };

        for (const auto& c : table)
        {
            button.setSize (c.width, c.height);
            const auto w = (float) c.width, h = (float) c.height;
            // The bars are 2 pixels thick, centred, and stop 4 pixels short of the edges. At 16 x
            // 16 the horizontal one spans x 4 to 12 and y 7 to 9.
            juce::Array<Box> bars{ Box (4.0f, h * 0.5f - 1.0f, w - 8.0f, 2.0f) };

            if (c.symbol == SymbolButton::plusSymbol)
                bars.add (Box (w * 0.5f - 1.0f, 4.0f, 2.0f, h - 8.0f));

            // Both pictures must be taken at the same size, since the face may differ from pixel
            // to pixel and each pixel is measured against its own face colour.
            const auto face = snapshot (SymbolButton::noSymbol);
            const auto withSymbol = snapshot (c.symbol);

            // Black drawn over the face at coverage c leaves face * (1 - c).
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                {
                    const auto faceRed = face.getPixelAt (x, y).getRed();
                    const auto expected = coverage (x, y, bars);

                    // A black face pixel cannot get darker and would divide by zero, so the test
                    // only requires that no bar is expected there. Elsewhere the tolerance absorbs
                    // rounding to whole colour steps: on a face red of 200, one step changes the
                    // result by 0.005.
                    if (faceRed == 0)
                        EXPECT_EQ (expected, 0.0f) << x << ", " << y;
                    else
                        EXPECT_NEAR (1.0f - (float) withSymbol.getPixelAt (x, y).getRed() / (float) faceRed,
                                     expected,
                                     0.05f)
                            << c.width << " x " << c.height << " symbol " << c.symbol << " at (" << x << ", "
                            << y << ")";
                }
        }
    }

    TEST_F (SymbolButtonDrawing, OtherSymbolsDrawOnlyTheFace)
    {
        button.setSize (20, 20);
        const auto face = snapshot (SymbolButton::noSymbol);

        // An index that is neither plus nor minus, negative ones included, must leave the face
        // bare.
        for (const int symbol : { 3, -1 })
            EXPECT_TRUE (ImageChecks::samePixels (snapshot (symbol), face)) << symbol;
    }
} // namespace
