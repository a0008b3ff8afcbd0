#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The opaque four-corner gradient that the editors use as their metallic background. */
struct Gradients
{
    /** Fills (x, y, width, height) with an opaque image blending the corners' RGB bilinearly;
        the corners' alpha is ignored. Each pixel's byte is the blend times 255, truncated.
        An empty rectangle draws nothing.
    */
    static void drawCornerGradient (juce::Graphics& g,
                                    int x,
                                    int y,
                                    int width,
                                    int height,
                                    juce::Colour topLeft,
                                    juce::Colour topRight,
                                    juce::Colour bottomLeft,
                                    juce::Colour bottomRight);

    /** The editors' background: white top-left and bottom-right, blue-grey in the other corners. */
    static void drawStandardBackground (juce::Graphics& g, int x, int y, int width, int height);

    /** The standard background as an RGB image of at least 1 x 1 pixels, for editors that cache
        it per size: the gradient costs a blend per pixel.
    */
    static juce::Image makeStandardBackground (int width, int height);
};
