#pragma once

#include <cstddef>
#include <ostream>

namespace kelvo::test
{

/** What one thread did while it was counting: the things an audio thread must never do. */
struct RealtimeCounts
{
    std::size_t allocations = 0;   // malloc and friends, every form of operator new
    std::size_t deallocations = 0; // free, every form of operator delete (null pointers excluded)
    std::size_t locks = 0;         // mutex, read-write and spin locks taken or tried, semaphore waits
    std::size_t waits = 0;         // sleeps and yields

    bool isClean() const noexcept { return allocations == 0 && deallocations == 0 && locks == 0 && waits == 0; }

    RealtimeCounts& operator+= (const RealtimeCounts& other) noexcept
    {
        allocations += other.allocations;
        deallocations += other.deallocations;
        locks += other.locks;
        waits += other.waits;
        return *this;
    }
};

inline std::ostream& operator<< (std::ostream& os, const RealtimeCounts& counts)
{
    return os << counts.allocations << " allocation(s), " << counts.deallocations << " free(s), " << counts.locks
              << " lock(s), " << counts.waits << " wait(s)";
}

/** Starts counting on the calling thread only; other threads are never counted. The counts
    start from zero. Counting does not nest. */
void startRealtimeCounting() noexcept;

/** Stops counting on the calling thread and returns what it counted since the start. */
RealtimeCounts stopRealtimeCounting() noexcept;

/** Counts what `function` does on the calling thread. */
template <typename Function>
RealtimeCounts countRealtimeViolations (Function&& function)
{
    startRealtimeCounting();
    function();
    return stopRealtimeCounting();
}

/** How allocations are seen in this build: a replaced allocator, or a sanitizer's hooks (a
    sanitizer owns the allocator, so replacing it there would bypass its checks). */
const char* allocationCountingMethod() noexcept;

} // namespace kelvo::test
