#pragma once

#include <juce_core/juce_core.h>

/** The one text form of a coefficient, shared by the saved state and the value labels.

    Writing follows C's "%.9g" with exponents of at least three digits ("1e-005"), in any locale.
    Reading follows C's text-to-double rule restricted to decimal numbers: leading white space is
    skipped, the longest decimal prefix counts, no number gives 0 and a number beyond the range of
    a double gives an infinity.

    Non-finite values are written "inf", "-inf" and "nan". Plain reading does not accept them (a
    user typing "inf" gets 0); readers of saved data that must not lose such a value use
    fromStoredText.
*/
struct NumberText
{
    static juce::String toText (double value);
    static double fromText (const juce::String& text);

    /** Like fromText, but also reads back the exact texts that toText writes for non-finite values. */
    static double fromStoredText (const juce::String& text);
};
