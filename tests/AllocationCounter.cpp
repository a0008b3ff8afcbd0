#include "AllocationCounter.h"

#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>

namespace
{
    thread_local bool counting = false;
    thread_local size_t allocations = 0;

    void noteAllocation() noexcept
    {
        if (counting)
            ++allocations;
    }
} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer owns malloc and would not see a replacement's blocks; it reports to hooks instead,
// and takes them only in pairs.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
    [[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks (
        [] (const volatile void*, size_t) { noteAllocation(); }, [] (const volatile void*) {});
} // namespace
#else
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
}

// glibc lets an executable replace these; libstdc++'s operator new comes through them too.
extern "C" void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* block, size_t size)
{
    noteAllocation();
    return __libc_realloc (block, size);
}
#endif

#if !defined(__SANITIZE_ADDRESS__)
// glibc's aligned allocations, which libstdc++'s aligned operator new makes, do not go through a
// replaced malloc, and ThreadSanitizer's do not report to the hooks. Each goes on to the next
// definition, the sanitizer's or glibc's own, since their checks of the alignment differ between
// the functions and between releases.
namespace
{
    template <typename Function>
    Function* nextDefinition (const char* name)
    {
        return reinterpret_cast<Function*> (dlsym (RTLD_NEXT, name));
    }
} // namespace

extern "C" void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    static auto* const next = nextDefinition<void*(size_t, size_t)> ("aligned_alloc");
    noteAllocation();
    return next (alignment, size);
}

extern "C" int posix_memalign (void** block, size_t alignment, size_t size) noexcept
{
    static auto* const next = nextDefinition<int (void**, size_t, size_t)> ("posix_memalign");
    noteAllocation();
    return next (block, alignment, size);
}

extern "C" void* memalign (size_t alignment, size_t size) noexcept
{
    static auto* const next = nextDefinition<void*(size_t, size_t)> ("memalign");
    noteAllocation();
    return next (alignment, size);
}

extern "C" void* valloc (size_t size) noexcept
{
    static auto* const next = nextDefinition<void*(size_t)> ("valloc");
    noteAllocation();
    return next (size);
}

extern "C" void* pvalloc (size_t size) noexcept
{
    static auto* const next = nextDefinition<void*(size_t)> ("pvalloc");
    noteAllocation();
    return next (size);
}
#endif

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

size_t AllocationCounter::count() const { return allocations; }
