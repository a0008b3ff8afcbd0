#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

/** Runs each piece of work on a thread of its own, all let go at once. */
inline void runTogether (const std::vector<std::function<void()>>& work)
{
    std::atomic<bool> go{ false };
    std::vector<std::thread> threads;

    for (const auto& w : work)
        threads.emplace_back (
            [&go, &w]
            {
                while (!go)
                    std::this_thread::yield();

                w();
            });

    go = true;

    for (auto& thread : threads)
        thread.join();
}
