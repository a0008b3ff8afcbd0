/*
 * Draws toggle buttons as bevelled metal tiles and gives SliderWithoutBoxes its own scale, arrow
 * box or knob. The two slider callbacks test the slider's type first and hand any other slider to
 * LookAndFeel_V2. Own sliders then go to one of three helpers, which take most of their geometry
 * from the slider's size rather than from the area passed in. Tiles and slider thumbs share the
 * bevel thickness and the linear gradient helper.
 */
#include "MetallicLookAndFeel.h"

#include "SliderWithoutBoxes.h"

#include <cmath>

namespace
{
    // Also the inset of a button's fill and text, so changing it keeps them inside the bevel.
    constexpr int bevelThickness = 4;

    juce::Colour grey (juce::uint8 level, juce::uint8 alpha = 255)
    {
        return juce::Colour (level, level, level, alpha);
    }

    struct TileColours
    {
        juce::Colour bevelTopLeft, bevelBottomRight, fillStart, fillEnd;
    };

    // Light edges at the top left and dark ones at the bottom right make the tile stand out. The
    // fill's alpha of 150 lets the editor's background show through.
    const TileColours raisedTile{ juce::Colours::white, grey (50), grey (255, 150), grey (150, 150) };

    // Both edges are dark and the fill is darker, so the tile looks sunken.
    const TileColours pressedTile{ grey (40), grey (80), grey (220, 150), grey (120, 150) };

    juce::ColourGradient
        linear (juce::Colour from, juce::Point<float> start, juce::Colour to, juce::Point<float> end)
    {
        // The final false makes the gradient linear instead of radial.
        return juce::ColourGradient (from, start, to, end, false);
    }
} // namespace

MetallicLookAndFeel::MetallicLookAndFeel()
{
#if JUCE_LINUX
    setDefaultSansSerifTypefaceName (typefaceName);
#endif
}

void MetallicLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // The sunken look appears while the mouse holds the button down as well as when it is toggled
    // on, so push buttons that never toggle still respond.
    const auto& look = button.getToggleState() || button.isDown() ? pressedTile : raisedTile;

    drawBevel (g, 0, 0, w, h, bevelThickness, look.bevelTopLeft, look.bevelBottomRight, true, true);

    g.setGradientFill (linear (look.fillStart, {}, look.fillEnd, { (float) w, (float) h }));
    g.fillRect (bevelThickness, bevelThickness, w - 2 * bevelThickness, h - 2 * bevelThickness);

    // Drawn after the bevel, so the black frame covers the bevel's outermost pixel.
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, w, h, 1);
    // Shows the component's name, not its button text; a later setButtonText alone doesn't change
    // what is drawn.
    g.drawText (button.getName(),
                bevelThickness,
                bevelThickness,
                w - 2 * bevelThickness,
                h - 2 * bevelThickness,
                juce::Justification::centred,
                false);
}

void MetallicLookAndFeel::drawLinearSlider (juce::Graphics& g,
                                            int x,
                                            int y,
                                            int width,
                                            int height,
                                            float sliderPos,
                                            float minSliderPos,
                                            float maxSliderPos,
                                            juce::Slider::SliderStyle style,
                                            juce::Slider& slider)
{
    // Null for any slider of another class, which is what selects the standard drawing below. An
    // own slider in a linear style other than LinearVertical gets nothing drawn here.
    auto* ownSlider = dynamic_cast<SliderWithoutBoxes*> (&slider);

    if (ownSlider == nullptr)
        LookAndFeel_V2::drawLinearSlider (g,
                                          x,
                                          y,
                                          width,
                                          height,
                                          sliderPos,
                                          minSliderPos,
                                          maxSliderPos,
                                          style,
                                          slider);
    else if (style == juce::Slider::LinearVertical)
        drawVerticalScale (g, width, *ownSlider);
}

void MetallicLookAndFeel::drawRotarySlider (juce::Graphics& g,
                                            int x,
                                            int y,
                                            int width,
                                            int height,
                                            float sliderPosProportional,
                                            float rotaryStartAngle,
                                            float rotaryEndAngle,
                                            juce::Slider& slider)
{
    auto* ownSlider = dynamic_cast<SliderWithoutBoxes*> (&slider);

    // Must come first, as the branches after it dereference ownSlider.
    if (ownSlider == nullptr)
        LookAndFeel_V2::drawRotarySlider (g,
                                          x,
                                          y,
                                          width,
                                          height,
                                          sliderPosProportional,
                                          rotaryStartAngle,
                                          rotaryEndAngle,
                                          slider);
    else if (ownSlider->arrowBoxMode)
        drawArrowBox (g, x, y, width, height);
    else
        drawKnob (g,
                  rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle),
                  *ownSlider);
}

void MetallicLookAndFeel::drawVerticalScale (juce::Graphics& g, int width, SliderWithoutBoxes& slider)
{
    const auto sw = slider.getWidth();
    const auto half = sw / 2;
    // The proportion follows the slider's skew, so the thumb needn't sit at the value's plain
    // linear fraction of the range.
    const auto u = slider.valueToProportionOfLength (slider.getValue());
    const auto xo = (width - sw) / 2;
    // The thumb is half as tall as the slider is wide, and length is the travel left for its top
    // edge. With a 20 x 110 slider, half is 10 and length 100; a proportion of 0.25 puts the top
    // at 75 and the centre at 80.
    const auto length = slider.getHeight() - half;
    const auto thumbTop = (int) (length - u * length);
    const auto quarter = half / 2;

    g.setColour (juce::Colours::black);
    // Starts and ends a quarter in, where the thumb's centre lies at either end of its travel: 5
    // to 105 in the 20 x 110 case.
    g.drawLine ((float) (half + xo), (float) (length + quarter), (float) (half + xo), (float) quarter, 1.0f);

    const auto step = (float) length * 0.1f;

    // Eleven ticks bound ten equal steps of travel, so both ends get one.
    for (int i = 0; i <= 10; ++i)
    {
        const auto tickY = (float) quarter + (float) i * step;
        g.drawLine ((float) (xo + 4), tickY, (float) (xo + sw - 4), tickY, 1.0f);
    }

    const juce::Rectangle<int> thumb (xo, thumbTop, sw, half);
    g.setGradientFill (linear (juce::Colours::white,
                               thumb.getTopLeft().toFloat(),
                               juce::Colours::grey,
                               thumb.getBottomRight().toFloat()));
    g.fillRect (thumb);
    // The bevel is translucent so that the thumb's gradient shows through it.
    drawBevel (g,
               thumb.getX(),
               thumb.getY(),
               thumb.getWidth(),
               thumb.getHeight(),
               bevelThickness,
               grey (250, 150),
               grey (50, 150),
               true,
               true);
    g.setColour (juce::Colours::black);
    g.drawRect (thumb, 1);
}

void MetallicLookAndFeel::drawArrowBox (juce::Graphics& g, int x, int y, int width, int height)
{
    // The heads are 7 wide, so they span from width - 8 to width - 1, just inside the frame's
    // right edge.
    const auto ax = (float) width - 4.5f;
    const auto cy = (float) height * 0.5f;

    // With no shaft thickness only the heads show, one pointing down and one up. The arrows and
    // the frame use whatever colour is already set in g.
    g.drawArrow ({ ax, cy, ax, (float) height - 2.0f }, 0.0f, 7.0f, 5.0f);
    g.drawArrow ({ ax, cy, ax, 2.0f }, 0.0f, 7.0f, 5.0f);
    g.drawRect (x, y, width, height, 1);
}

void MetallicLookAndFeel::drawKnob (juce::Graphics& g, float angle, const SliderWithoutBoxes& slider)
{
    const auto d = (float) slider.getWidth();
    const auto sh = (float) slider.getHeight();
    // Centres a circle as wide as the slider vertically: at 40 x 60 it starts at y = 10 and ends
    // at 50. A slider lower than it is wide would cut it off.
    const auto ry = sh * 0.5f - d * 0.5f;
    const auto radius = d * 0.5f;
    const juce::Point<float> centre (d * 0.5f, sh * 0.5f);

    g.setColour (juce::Colours::grey);
    g.fillEllipse (0.0f, ry, d, d);

    g.setGradientFill (linear (juce::Colours::white, { 0.0f, ry }, grey (100), { d, ry + d }));
    // One pixel smaller all round, which leaves the grey disc visible as a rim.
    g.fillEllipse (1.0f, ry + 1.0f, d - 2.0f, d - 2.0f);

    const auto innerEnds = grey (200, 200);
    auto inner = linear (innerEnds, { 0.0f, d }, innerEnds, { d, ry });
    // The brightest point is halfway, giving a sheen across the face; the alpha of 200 keeps some
    // of the shading underneath.
    inner.addColour (0.5, grey (255, 200));
    g.setGradientFill (inner);
    g.fillEllipse (4.0f, ry + 4.0f, d - 8.0f, d - 8.0f);

    g.setColour (juce::Colours::black);
    // Angle 0 points straight up and grows clockwise, hence sine for x and negated cosine for y.
    // At 40 x 60 with a quarter turn, the line runs from (20, 30) to (40, 30), on the rim.
    g.drawLine (
        { centre, centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle)) },
        2.0f);
}
