/*
 * Checks, under glibc, that AllocationCounter counts exactly one allocation for each listed C and
 * C++ way of getting heap memory. One test walks a table that pairs each allocating call with its
 * matching release, and passes the memory between them through a shared pointer.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <new>

// The counter stands in for glibc's allocator.
#if defined(__GLIBC__)
namespace
{
    // Kept where the compiler must store it, so that it cannot leave out an allocation it sees
    // freed unused.
    void* volatile block = nullptr;

    void freeBlock() { std::free (block); }

    void deleteBlock() { ::operator delete (block); }

    // Aligned new needs the aligned delete with the same alignment, hence the 64 in both places.
    void deleteAlignedBlock() { ::operator delete (block, std::align_val_t (64)); }

    TEST (AllocationCounter, CountsEachWayOfAllocatingOnce)
    {
        const struct
        {
            const char* name;
            // Plain function pointers take lambdas without captures, which is why the rows share
            // the namespace's block.
            void (*allocate)();
            void (*release)();
        } table[] = {
            { "malloc", [] { block = std::malloc (24); }, freeBlock },
            { "calloc", [] { block = std::calloc (3, 8); }, freeBlock },
            { "realloc", [] { block = std::realloc (nullptr, 24); }, freeBlock },
            { "aligned_alloc", [] { block = aligned_alloc (64, 128); }, freeBlock },
            { "posix_memalign",
              []
              {
                  void* aligned = nullptr;
                  // The result is an error code, not the memory, so a failure is turned into null
                  // for the check below.
                  block = posix_memalign (&aligned, 64, 128) == 0 ? aligned : nullptr;
              },
              freeBlock },
            { "memalign", [] { block = memalign (64, 128); }, freeBlock },
            { "valloc", [] { block = valloc (128); }, freeBlock },
            { "pvalloc", [] { block = pvalloc (128); }, freeBlock },
            { "operator new", [] { block = ::operator new (24); }, deleteBlock },
            { "aligned operator new",
              [] { block = ::operator new (128, std::align_val_t (64)); },
              deleteAlignedBlock },
        };

        for (const auto& row : table)
        {
            // Otherwise a row that failed to allocate could pass with the previous row's pointer.
            block = nullptr;
            size_t counted = 0;

            {
                // The scope ends before the expectations, whose own allocations must not count. A
                // count of 0 would mean the call bypassed the counter, and 2 that it was noted
                // twice on its way down.
                const AllocationCounter counter;
                row.allocate();
                counted = counter.count();
            }

            EXPECT_NE (block, nullptr) << row.name;
            EXPECT_EQ (counted, 1u) << row.name;
            row.release();
        }
    }
} // namespace
#endif
