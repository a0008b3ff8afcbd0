#include "Gradients.h"

#include <vector>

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

    // Where a PixelRGB keeps each component.
    void placeComponents (const Fractions& value, float* pixel)
    {
        pixel[juce::PixelRGB::indexR] = value.red;
        pixel[juce::PixelRGB::indexG] = value.green;
        pixel[juce::PixelRGB::indexB] = value.blue;
    }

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

    // The top and bottom blends depend on the column only, so each is made once, laid out as the
    // row's bytes are; a row is then one blend per byte, which the compiler can vectorise.
    constexpr auto stride = sizeof (juce::PixelRGB);
    std::vector<float> top (stride * (size_t) width), bottom (top.size());

    for (int i = 0; i < width; ++i)
    {
        const auto a = proportionAlong (i, width);
        placeComponents (blend (tl, tr, a), &top[stride * (size_t) i]);
        placeComponents (blend (bl, br, a), &bottom[stride * (size_t) i]);
    }

    juce::Image image (juce::Image::RGB, width, height, false);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        jassert ((size_t) pixels.pixelStride == stride);

        for (int j = 0; j < height; ++j)
        {
            // A single row shows the bottom blend.
            const auto b = height == 1 ? 1.0f : proportionAlong (j, height);
            auto* const line = pixels.getLinePointer (j);

            for (size_t k = 0; k < top.size(); ++k)
                line[k] = toByte (blend (top[k], bottom[k], b));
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

juce::Image Gradients::makeStandardBackground (int width, int height)
{
    juce::Image image (juce::Image::RGB, juce::jmax (width, 1), juce::jmax (height, 1), false);
    juce::Graphics g (image);
    drawStandardBackground (g, 0, 0, image.getWidth(), image.getHeight());
    return image;
}
