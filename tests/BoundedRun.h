#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

/** Guards one step of a test that hostile input could make hang or balloon: if the step has not
    finished within the time limit the process ends with a failure (a hang becomes a failed test
    instead of a stuck run), and the growth of the resident memory during the step is measured.

    Time and memory limits are generous on purpose: every guarded step should take microseconds
    and a few kilobytes. A step that drives other programs names a limit of its own.
*/
class BoundedRun
{
public:
    static constexpr int timeLimitSeconds = 10;

    explicit BoundedRun (std::string stepName, int limitSeconds = timeLimitSeconds)
        : name (std::move (stepName))
        , limit (limitSeconds)
        , residentAtStart (residentKiB ("VmRSS:"))
        , watchdog ([this] { watch(); })
    {
        resetPeak();
    }

    ~BoundedRun()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_one();
        watchdog.join();
    }

    /** How far the resident memory's peak rose above its size at the start, in MiB. */
    long peakGrowthMiB() const { return (residentKiB ("VmHWM:") - residentAtStart) / 1024; }

    BoundedRun (const BoundedRun&) = delete;
    BoundedRun& operator= (const BoundedRun&) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (!wake.wait_for (lock, std::chrono::seconds (limit), [this] { return finished; }))
        {
            std::fprintf (stderr, "%s: still running after %d s\n", name.c_str(), limit);
            std::_Exit (EXIT_FAILURE);
        }
    }

    // From here on VmHWM is the peak of this step alone.
    static void resetPeak() { std::ofstream ("/proc/self/clear_refs") << "5"; }

    static long residentKiB (const std::string& field)
    {
        std::ifstream status ("/proc/self/status");

        for (std::string key; status >> key;)
        {
            long kiB = 0;

            if (key == field && status >> kiB)
                return kiB;
        }

        return 0;
    }

    const std::string name;
    const int limit;
    const long residentAtStart;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::thread watchdog;
};
