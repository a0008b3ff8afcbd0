#pragma once

#include <benchmark/benchmark.h>

/** The time of one frame of a benchmark whose first argument is its block length in frames. */
inline void setNsPerFrame (benchmark::State& state)
{
    state.counters["ns_per_frame"] =
        benchmark::Counter ((double) state.range (0),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
