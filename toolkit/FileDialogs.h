#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The few places where the file managers talk to the user.

    Kept behind this interface so that the managers can run without a window, with a test
    answering in place of the user.
*/
class FileDialogs
{
public:
    struct Request
    {
        juce::String title;
        juce::File startFolder;
        juce::String patterns;
        bool forSaving = false;
    };

    /** Receives the chosen file, or File() when the user cancelled. */
    using FileCallback = std::function<void (const juce::File&)>;

    virtual ~FileDialogs() = default;

    /** Asks for a file without blocking. A new request replaces an open one, and onFinished is
        not called for a replaced request or once this object is gone. */
    virtual void askForFile (const Request& request, FileCallback onFinished) = 0;

    /** Tells the user, without blocking, that the file could not be written. */
    virtual void reportSaveFailure (const juce::File& file) = 0;
};
