#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider that MetallicLookAndFeel draws in its own way: a ticked vertical scale, a knob, or,
    with arrowBoxMode, a framed pair of up and down arrowheads.
*/
class SliderWithoutBoxes : public juce::Slider
{
public:
    SliderWithoutBoxes() = default;

    bool arrowBoxMode = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderWithoutBoxes)
};
