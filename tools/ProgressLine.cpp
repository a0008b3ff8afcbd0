/*
 * Prints a percentage on the error stream, going back with a carriage return to redraw it, and
 * only when the whole number changes.
 */
#include "ProgressLine.h"

#include <iostream>

// A total of at least 1 keeps the division in update() defined for empty input.
ProgressLine::ProgressLine (const juce::String& text, juce::int64 totalAmount, bool isEnabled)
    : label (text)
    , total (juce::jmax ((juce::int64) 1, totalAmount))
    , enabled (isEnabled)
{
}

ProgressLine::~ProgressLine()
{
    if (shownPercent >= 0)
        std::cerr << std::endl;
}

void ProgressLine::update (juce::int64 done)
{
    // Rounds down: 999 of 1000 shows 99%.
    const auto percent = (int) (done * 100 / total);

    if (!enabled || percent == shownPercent)
        return;

    shownPercent = percent;
    std::cerr << "\r" << label << ": " << percent << "%" << std::flush;
}
