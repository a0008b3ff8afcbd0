/*
 * Sends text commands to a running Audacity over a pair of named pipes and collects its replies.
 * The constructor opens the command pipe before the reply pipe, and the two descriptors then serve
 * each send until the destructor closes them. A send writes one line, then gathers bytes until the
 * closing status arrives or its time runs out. Separately, a scan of /proc finds the same user's
 * Audacity processes outside a given process tree; the pipe names carry only the user's id, so
 * such processes would share them.
 */
#include "AudacityScriptPipe.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{
    juce::String pipeName (const char* direction)
    {
        return "/tmp/audacity_script_pipe." + juce::String (direction) + "."
               + juce::String ((int) ::getuid());
    }

    constexpr auto finished = "BatchCommand finished: ";

    /** A field of /proc/PID/status, such as "Name" or "PPid"; empty once the process is gone. */
    juce::String statusField (int pid, const juce::String& field)
    {
        for (const auto& line : juce::StringArray::fromLines (
                 juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString()))
            if (line.startsWith (field + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();

        return {};
    }

    // Climbs the parent links, so a process counts as its own descendant. If one vanishes on the
    // way, its empty PPid reads as 0 and ends the climb with false.
    bool descendsFrom (int pid, int ancestor)
    {
        for (; pid > 1; pid = statusField (pid, "PPid").getIntValue())
            if (pid == ancestor)
                return true;

        return false;
    }
} // namespace

juce::String AudacityScriptPipe::otherAudacities (int own)
{
    juce::StringArray others;
    const auto user = juce::String ((int) ::getuid());

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // Names that are not numbers, such as "self", give 0 and are dropped below.
        const auto pid = entry.getFile().getFileName().getIntValue();

        if (pid > 0 && statusField (pid, "Name") == "audacity"
            && statusField (pid, "Uid").upToFirstOccurrenceOf ("\t", false, false) == user
            && !descendsFrom (pid, own))
            others.add (juce::String (pid));
    }

    return others.joinIntoString (" ");
}

AudacityScriptPipe::AudacityScriptPipe (std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    // Audacity opens its command pipe for reading first; until it does, opening it to write
    // without blocking fails.
    while (toAudacity < 0 && std::chrono::steady_clock::now() < deadline)
    {
        toAudacity = ::open (pipeName ("to").toRawUTF8(), O_WRONLY | O_NONBLOCK);

        if (toAudacity < 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    // Opening to read never blocks; Audacity's own open to write then returns.
    if (toAudacity >= 0)
        fromAudacity = ::open (pipeName ("from").toRawUTF8(), O_RDONLY | O_NONBLOCK);
}

AudacityScriptPipe::~AudacityScriptPipe()
{
    if (toAudacity >= 0)
        ::close (toAudacity);

    if (fromAudacity >= 0)
        ::close (fromAudacity);
}

juce::String AudacityScriptPipe::send (const juce::String& command, std::chrono::milliseconds timeout)
{
    // Reset first, so every early return reports failure; an empty answer alone could also come
    // from a command that succeeded without output.
    succeeded = false;
    const auto line = command + "\n";

    if (!isConnected() || ::write (toAudacity, line.toRawUTF8(), line.getNumBytesAsUTF8()) < 0)
        return {};

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    juce::MemoryOutputStream answer;

    for (;;)
    {
        const auto text = answer.toUTF8();
        // The last match counts, so the same words earlier in the reply stay part of the returned
        // text.
        const auto end = text.lastIndexOf (finished);

        // Without the wait for the blank line, a status split between reads, such as "O" then "K",
        // would be judged too early.
        if (end >= 0 && text.endsWith ("\n\n"))
        {
            succeeded = text.substring (end + (int) strlen (finished)).startsWith ("OK");
            return text.substring (0, end);
        }

        // Recomputed on each pass, so the timeout bounds the whole reply, not each read. A
        // negative value must not reach poll, which would wait without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (
            deadline - std::chrono::steady_clock::now());
        pollfd wait{ fromAudacity, POLLIN, 0 };

        if (left.count() <= 0 || ::poll (&wait, 1, (int) left.count()) <= 0)
            return {};

        char buffer[4096];
        const auto n = ::read (fromAudacity, buffer, sizeof (buffer));

        // Before Audacity opens its end there is nothing to read; after it quits, nothing more.
        if (n <= 0 && (wait.revents & POLLHUP) != 0)
            return {};

        if (n > 0)
            answer.write (buffer, (size_t) n);
    }
}
