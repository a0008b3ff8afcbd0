#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

/** The client end of Audacity's scripting pipes (its module mod-script-pipe): one command a line,
    each answered by lines that end with "BatchCommand finished: ..." and an empty line. Every
    wait has a deadline, so a dialog that keeps Audacity from answering fails the test instead of
    hanging it.
*/
class AudacityScriptPipe
{
public:
    /** Connects to the pipes of this user's Audacity; isConnected() is false if that did not
        happen in time. */
    explicit AudacityScriptPipe (std::chrono::milliseconds timeout);
    ~AudacityScriptPipe();

    bool isConnected() const noexcept { return toAudacity >= 0 && fromAudacity >= 0; }

    /** The answer, without its last line; empty if none came in time. */
    juce::String send (const juce::String& command, std::chrono::milliseconds timeout);

    /** Whether the last answer ended "BatchCommand finished: OK". */
    bool lastSucceeded() const noexcept { return succeeded; }

    /** The process IDs of this user's Audacity processes other than the one given and what it
        started, joined by spaces: any of them may answer on the same pipes. */
    static juce::String otherAudacities (int own);

    AudacityScriptPipe (const AudacityScriptPipe&) = delete;
    AudacityScriptPipe& operator= (const AudacityScriptPipe&) = delete;

private:
    int toAudacity = -1;
    int fromAudacity = -1;
    bool succeeded = false;
};
