/*
 * Gives a test a uniquely named directory for as long as the object lives, so paths from file()
 * and write() must not be used after it.
 */
#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder under the system's temporary folder, deleted with everything in it. */
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("brindle-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        const auto child = file (name);
        /* Writes without UTF-16 or a byte-order mark, and the null line ending keeps the text's
           own line breaks. */
        child.replaceWithText (text, false, false, nullptr);
        return child;
    }

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
