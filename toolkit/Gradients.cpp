#include "Gradients.h"

namespace
{
    struct Fractions
    {
        float red, green, blue;
    };

    // A fraction made this way never gives less than its byte when multiplied by 255 again, so a
    // pixel that blends to a corner colour gets exactly that colour's bytes.
    float toFraction (juce::uint8 byte) { return (float) byte * (1.0f / 255.0f); }

    Fractions toFractions (juce::Colour colour)
    {
        return { toFraction (colour.getRed()),
                 toFraction (colour.getGreen()),
                 toFraction (colour.getBlue()) };
    }

    float blend (float from, float to, float proportion)
    {
        return from * (1.0f - proportion) + to * proportion;
    }

    Fractions blend (const Fractions& from, const Fractions& to, float proportion)
    {
        return { blend (from.red, to.red, proportion),
                 blend (from.green, to.green, proportion),
                 blend (from.blue, to.blue, proportion) };
    }

    juce::uint8 toByte (float fraction) { return (juce::uint8) (fraction * 255.0f); }

    float proportionAlong (int index, int count)
    {
        return count > 1 ? (float) index / (float) (count - 1) : 0.0f;
    }
} // namespace

void Gradients::drawCornerGradient (juce::Graphics& g,
                                    int x,
                                    int y,
                                    int width,
                                    int height,
                                    juce::Colour topLeft,
                                    juce::Colour topRight,
                                    juce::Colour bottomLeft,
                                    juce::Colour bottomRight)
{
    if (width < 1 || height < 1)
        return;

    const auto tl = toFractions (topLeft), tr = toFractions (topRight);
    const auto bl = toFractions (bottomLeft), br = toFractions (bottomRight);

    juce::Image image (juce::Image::RGB, width, height, false);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int j = 0; j < height; ++j)
        {
            // A single row shows the bottom blend.
            const auto b = height == 1 ? 1.0f : proportionAlong (j, height);

            for (int i = 0; i < width; ++i)
            {
                const auto a = proportionAlong (i, width);
                const auto value = blend (blend (tl, tr, a), blend (bl, br, a), b);
                reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (i, j))
                    ->setARGB (255, toByte (value.red), toByte (value.green), toByte (value.blue));
            }
        }
    }

    g.drawImageAt (image, x, y, false);
}

void Gradients::drawStandardBackground (juce::Graphics& g, int x, int y, int width, int height)
{
    const juce::Colour blueGrey (190, 200, 225);
    drawCornerGradient (g,
                        x,
                        y,
                        width,
                        height,
                        juce::Colours::white,
                        blueGrey,
                        blueGrey,
                        juce::Colours::white);
}
