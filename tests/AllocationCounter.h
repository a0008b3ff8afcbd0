#pragma once

#include <cstddef>

/** Counts the heap allocations made on the calling thread while one is alive: every malloc,
    calloc, realloc and aligned allocation of the process goes through this executable, the
    plug-in's included.
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    size_t count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
