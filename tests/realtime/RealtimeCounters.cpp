// Counts heap allocations, frees, locks and waits on the threads that ask for it.
//
// Linked into the test executable itself (not a library), so that its definitions of the
// allocation and locking functions take the place of the C library's for every caller in the
// process: our code, the framework compiled into the executable, and the shared libraries.

#include "RealtimeCounters.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define KELVO_COUNT_THROUGH_SANITIZER_HOOKS 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define KELVO_COUNT_THROUGH_SANITIZER_HOOKS 1
    #endif
#endif

#ifndef KELVO_COUNT_THROUGH_SANITIZER_HOOKS
    #define KELVO_COUNT_THROUGH_SANITIZER_HOOKS 0
#endif


namespace
{
// Plain thread-locals with constant initialisers: reading them never allocates, which matters
// inside malloc.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t deallocations = 0;
thread_local std::size_t locks = 0;
thread_local std::size_t waits = 0;

inline void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

inline void noteDeallocation() noexcept
{
    if (counting)
        ++deallocations;
}

inline void noteLock() noexcept
{
    if (counting)
        ++locks;
}

inline void noteWait() noexcept
{
    if (counting)
        ++waits;
}

/** The next definition of a function after this executable's: the C library's, or a
    sanitizer's interceptor. */
[[maybe_unused]] void* findNextDefinition (const char* name) noexcept
{
    return dlsym (RTLD_NEXT, name);
}
} // namespace

namespace kelvo::test
{

void startRealtimeCounting() noexcept
{
    allocations = 0;
    deallocations = 0;
    locks = 0;
    waits = 0;
    counting = true;
}

RealtimeCounts stopRealtimeCounting() noexcept
{
    counting = false;
    return { allocations, deallocations, locks, waits };
}

const char* allocationCountingMethod() noexcept
{
    return KELVO_COUNT_THROUGH_SANITIZER_HOOKS ? "sanitizer allocation hooks" : "replaced allocator";
}

} // namespace kelvo::test

#if KELVO_COUNT_THROUGH_SANITIZER_HOOKS

// From the sanitizers' allocator interface (GCC ships the runtime but not its headers).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onAllocation) (const volatile void*, std::size_t),
                                                          void (*onDeallocation) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, std::size_t) { noteAllocation(); }
void onDeallocation (const volatile void*) { noteDeallocation(); }

[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onDeallocation);
} // namespace

    #if defined(__SANITIZE_THREAD__)
// ThreadSanitizer's aligned_alloc skips the allocation hooks (its free does not): count it on
// the way through.
extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    static std::atomic<void*> next { nullptr };
    auto* symbol = next.load();

    if (symbol == nullptr)
    {
        symbol = findNextDefinition ("aligned_alloc");
        next.store (symbol);
    }

    void* (*function) (std::size_t, std::size_t);
    std::memcpy (&function, &symbol, sizeof (function));
    noteAllocation();
    return function (alignment, size);
}
    #endif

#else

// The C library's allocator under its own names, so that the replacements below can reach it
// without calling themselves.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* pointer, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);
    void* __libc_valloc (std::size_t size);
    void* __libc_pvalloc (std::size_t size);
    void __libc_free (void* pointer);
}

namespace
{
void* allocate (std::size_t size, std::size_t alignment) noexcept
{
    noteAllocation();

    if (alignment <= alignof (std::max_align_t))
        return __libc_malloc (size == 0 ? 1 : size);

    return __libc_memalign (alignment, size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    for (;;)
    {
        if (auto* pointer = allocate (size, alignment))
            return pointer;

        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void release (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;

    noteDeallocation();
    __libc_free (pointer);
}

bool isValidAlignment (std::size_t alignment) noexcept
{
    return alignment != 0 && (alignment & (alignment - 1)) == 0;
}

constexpr auto defaultAlignment = alignof (std::max_align_t);
} // namespace

extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size) noexcept
    {
        // Growing or shrinking may move the block: on the audio thread it counts as an allocation.
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* reallocarray (void* pointer, std::size_t count, std::size_t size) noexcept
    {
        if (size != 0 && count > static_cast<std::size_t> (-1) / size)
        {
            errno = ENOMEM;
            return nullptr;
        }

        noteAllocation();
        return __libc_realloc (pointer, count * size);
    }

    void free (void* pointer) noexcept { release (pointer); }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        if (! isValidAlignment (alignment) || alignment % sizeof (void*) != 0)
            return EINVAL;

        noteAllocation();
        auto* pointer = __libc_memalign (alignment, size);

        if (pointer == nullptr)
            return ENOMEM;

        *result = pointer;
        return 0;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteAllocation();
        return __libc_pvalloc (size);
    }
}

void* operator new (std::size_t size) { return allocateOrThrow (size, defaultAlignment); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, defaultAlignment); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, defaultAlignment); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, defaultAlignment); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow (size, static_cast<std::size_t> (alignment));
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow (size, static_cast<std::size_t> (alignment));
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate (size, static_cast<std::size_t> (alignment));
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate (size, static_cast<std::size_t> (alignment));
}

void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }

#endif

// Locks and waits are counted in every build: each replacement notes the call and hands it to
// the next definition in the process (the C library's, or a sanitizer's interceptor).
namespace
{
/** The next definition of a function after this executable's, looked up once. Kept as an
    untyped pointer, since function types carry attributes a template argument would drop. */
void* findNext (std::atomic<void*>& cache, const char* name) noexcept
{
    auto* symbol = cache.load (std::memory_order_acquire);

    if (symbol == nullptr)
    {
        symbol = findNextDefinition (name);
        cache.store (symbol, std::memory_order_release);
    }

    return symbol;
}

template <typename Function>
Function* asFunction (void* symbol) noexcept
{
    Function* function;
    std::memcpy (&function, &symbol, sizeof (function));
    return function;
}
} // namespace

#define KELVO_FORWARD(name, counter, ...)          \
    static std::atomic<void*> next { nullptr };    \
    counter();                                     \
    return asFunction<decltype (::name)> (findNext (next, #name)) (__VA_ARGS__)

extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept { KELVO_FORWARD (pthread_mutex_lock, noteLock, mutex); }
    int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept { KELVO_FORWARD (pthread_mutex_trylock, noteLock, mutex); }

    int pthread_mutex_timedlock (pthread_mutex_t* mutex, const timespec* until) noexcept
    {
        KELVO_FORWARD (pthread_mutex_timedlock, noteLock, mutex, until);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept { KELVO_FORWARD (pthread_rwlock_rdlock, noteLock, lock); }
    int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept { KELVO_FORWARD (pthread_rwlock_wrlock, noteLock, lock); }
    int pthread_rwlock_tryrdlock (pthread_rwlock_t* lock) noexcept { KELVO_FORWARD (pthread_rwlock_tryrdlock, noteLock, lock); }
    int pthread_rwlock_trywrlock (pthread_rwlock_t* lock) noexcept { KELVO_FORWARD (pthread_rwlock_trywrlock, noteLock, lock); }
    int pthread_spin_lock (pthread_spinlock_t* lock) noexcept { KELVO_FORWARD (pthread_spin_lock, noteLock, lock); }
    int pthread_spin_trylock (pthread_spinlock_t* lock) noexcept { KELVO_FORWARD (pthread_spin_trylock, noteLock, lock); }
    int sem_wait (sem_t* semaphore) { KELVO_FORWARD (sem_wait, noteLock, semaphore); }
    int sem_timedwait (sem_t* semaphore, const timespec* until) { KELVO_FORWARD (sem_timedwait, noteLock, semaphore, until); }

    int nanosleep (const timespec* duration, timespec* remaining) { KELVO_FORWARD (nanosleep, noteWait, duration, remaining); }
    int usleep (useconds_t microseconds) { KELVO_FORWARD (usleep, noteWait, microseconds); }

    int sched_yield() noexcept
    {
        static std::atomic<void*> next { nullptr };
        noteWait();
        return asFunction<decltype (::sched_yield)> (findNext (next, "sched_yield"))();
    }
}
