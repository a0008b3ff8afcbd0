/*
 * Offers drawing tests exact and tolerant pixel comparisons, the colour to expect from a
 * translucent fill, and a plain image to draw on.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>

/** Pixel comparisons shared by the drawing tests. */
struct ImageChecks
{
    /* Comparing the bounds first keeps the loops inside both images. */
    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /* Alpha is ignored and the tolerance is inclusive: red 100 against 103 passes with 3. */
    static bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        return std::abs (actual.getRed() - expected.getRed()) <= tolerance
               && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
               && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
    }

    /** What a fill of colour at the given opacity leaves over an opaque background. */
    static juce::Colour over (juce::Colour colour, float opacity, juce::Colour background)
    {
        /* The colour's own alpha is dropped first, so opacity alone sets the mix: 0 gives the
           background, 1 the colour. */
        return background.interpolatedWith (colour.withAlpha (1.0f), opacity);
    }

    static juce::Image filledImage (int width, int height, juce::Colour background)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        /* The temporary Graphics ends with this statement, before the image is returned. */
        juce::Graphics (image).fillAll (background);
        return image;
    }
};
