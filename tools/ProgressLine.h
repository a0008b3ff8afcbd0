#pragma once

#include <juce_core/juce_core.h>

/** A percentage that rewrites itself in place on the error stream, for long commands. */
class ProgressLine
{
public:
    /** Shows nothing unless enabled. */
    ProgressLine (const juce::String& label, juce::int64 total, bool enabled);

    /** Ends the line, if one was shown. */
    ~ProgressLine();

    void update (juce::int64 done);

private:
    const juce::String label;
    const juce::int64 total;
    const bool enabled;
    int shownPercent = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressLine)
};
