#pragma once

#include "hosts/VstInstance.h"

#include <juce_core/juce_core.h>

/** What a plug-in's editor shows once it has painted, captured from its window on the X display. */
struct EditorScreenshot
{
    /** Opens the editor, lets it paint, captures it and writes a PNG file; any failure ends the
        command with a one-line message.
    */
    static void write (const VstInstance& instance, const juce::File& png);
};
