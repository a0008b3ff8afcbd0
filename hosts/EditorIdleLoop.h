#pragma once

#include <chrono>
#include <thread>

/** A host's user-interface loop around an editor: one round of the host's work (idling the
    editor, handling its own window's events), then a short pause, about as often as hosts run
    theirs. Every host here idles its editors through it.
*/
namespace EditorIdleLoop
{
    inline constexpr auto pause = std::chrono::milliseconds (2);

    /** Runs rounds until the condition holds after one; false once the timeout has passed
        without. At least one round runs. A host whose round waits for its events itself pauses
        no more. */
    template <typename Round, typename Condition>
    bool runUntil (std::chrono::milliseconds timeout,
                   Round&& round,
                   Condition&& condition,
                   std::chrono::milliseconds pauseAfterRound = pause)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;

        for (;;)
        {
            round();

            if (condition())
                return true;

            if (std::chrono::steady_clock::now() >= end)
                return false;

            if (pauseAfterRound.count() > 0)
                std::this_thread::sleep_for (pauseAfterRound);
        }
    }

    /** Runs rounds for the duration. */
    template <typename Round>
    void runFor (std::chrono::milliseconds duration,
                 Round&& round,
                 std::chrono::milliseconds pauseAfterRound = pause)
    {
        runUntil (
            duration,
            round,
            [] { return false; },
            pauseAfterRound);
    }
} // namespace EditorIdleLoop
