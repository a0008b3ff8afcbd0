#pragma once

/** For host processes that install no X error handler of their own, as several real hosts do:
    with BRINDLE_COUNT_X_ERRORS set in the environment, the test main installs one that only
    counts, so a second run of the same tests can say how many errors would have ended the first.
*/
namespace XErrorCount
{
    /** Installs the counting handler if the environment asks for it. */
    void installIfAsked();

    /** The X errors counted so far; 0 without the handler (an error would have ended the process). */
    int errors();
} // namespace XErrorCount
