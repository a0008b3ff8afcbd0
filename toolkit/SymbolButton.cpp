#include "SymbolButton.h"

SymbolButton::SymbolButton() { setSize (16, 16); }

void SymbolButton::setSymbolIndex (int newSymbolIndex) { symbolIndex = newSymbolIndex; }

void SymbolButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    juce::ToggleButton::paintButton (g, isMouseOverButton, isButtonDown);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The plus is this upright line crossed by the level one below, which it shares with the
    // minus.
    if (symbolIndex == plusSymbol)
        g.drawLine (w * 0.5f, h - 4.0f, w * 0.5f, 4.0f, 2.0f);

    if (symbolIndex == plusSymbol || symbolIndex == minusSymbol)
        g.drawLine (4.0f, h * 0.5f, w - 4.0f, h * 0.5f, 2.0f);
}
