#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A 16 x 16 toggle button that draws a plus or minus sign over its look-and-feel's face, in the
    colour the face leaves behind.
*/
class SymbolButton : public juce::ToggleButton
{
public:
    enum Symbol
    {
        noSymbol = 0,
        plusSymbol = 1,
        minusSymbol = 2
    };

    SymbolButton();
    ~SymbolButton() override = default;

    /** Any value is kept; those other than plus and minus draw no sign. Shows at the next repaint. */
    virtual void setSymbolIndex (int newSymbolIndex);

protected:
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    int symbolIndex = noSymbol;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SymbolButton)
};
