#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SliderWithoutBoxes;

/** Toggle buttons as bevelled grey tiles, and SliderWithoutBoxes drawn in its own way.

    Everything else is JUCE's classic light look, whose black label text on a transparent
    background suits the editors' white and blue-grey gradient.
*/
class MetallicLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** On Linux the family every text is drawn in, rather than the first of JUCE's favourites the
        system has: the Debian package depends on the package that holds it. Windows keeps JUCE's
        own choice.
    */
    static constexpr const char* typefaceName = "DejaVu Sans";

    MetallicLookAndFeel();
    ~MetallicLookAndFeel() override = default;

    /** Raised or pressed from the toggle state and isDown() alone, so hovering changes nothing;
        leaves black as the current colour for whatever the button draws on top.
    */
    void drawToggleButton (juce::Graphics& g,
                           juce::ToggleButton& button,
                           bool isMouseOverButton,
                           bool isButtonDown) override;

    void drawLinearSlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float minSliderPos,
                           float maxSliderPos,
                           juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPosProportional,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    static void drawVerticalScale (juce::Graphics& g, int width, SliderWithoutBoxes& slider);
    static void drawArrowBox (juce::Graphics& g, int x, int y, int width, int height);
    static void drawKnob (juce::Graphics& g, float angle, const SliderWithoutBoxes& slider);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetallicLookAndFeel)
};
