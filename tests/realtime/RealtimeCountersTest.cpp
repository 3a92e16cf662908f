// The counters must see every kind of allocation, lock and wait, or the real-time tests that
// rely on them would pass for the wrong reason.

#include "RealtimeCounters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using kelvo::test::countRealtimeViolations;
using kelvo::test::RealtimeCounts;

// Pointers escape through an atomic, so the compiler cannot elide an allocation paired with its
// release.
std::atomic<void*> escaped { nullptr };

// Returns the same pointer, cast back to its type, after a store and an exchange on the atomic;
// the exchange leaves the slot null again.
template <typename Pointer>
Pointer* escape (Pointer* pointer)
{
    escaped.store (pointer);
    return static_cast<Pointer*> (escaped.exchange (nullptr));
}

// The 64-byte alignment sends new CacheLine() through the std::align_val_t form of operator new
// whenever it exceeds the default new alignment.
struct alignas (64) CacheLine
{
    char bytes[64];
};

struct CounterCase
{
    const char* description;
    void (*action)();
    RealtimeCounts atLeast;
};

std::ostream& operator<< (std::ostream& os, const CounterCase& c)
{
    return os << c.description;
}

// Test names may hold only letters, digits and underscores, so "std::mutex" becomes "stdmutex";
// the unsigned char cast keeps isalnum defined for bytes above 127.
std::string caseName (const ::testing::TestParamInfo<CounterCase>& info)
{
    std::string name;

    for (const auto* c = info.param.description; *c != 0; ++c)
        if (std::isalnum (static_cast<unsigned char> (*c)))
            name += *c;

    return name;
}

RealtimeCounts expect (std::size_t allocations, std::size_t deallocations, std::size_t locks, std::size_t waits)
{
    return { allocations, deallocations, locks, waits };
}

const CounterCase counterCases[] = {
    { "operator new and delete", [] { delete escape (new int (7)); }, expect (1, 1, 0, 0) },
    { "array new and delete", [] { delete[] escape (new float[256]); }, expect (1, 1, 0, 0) },
    { "nothrow new", [] { delete escape (new (std::nothrow) double (1.0)); }, expect (1, 1, 0, 0) },
    { "over-aligned new", [] { delete escape (new CacheLine()); }, expect (1, 1, 0, 0) },
    { "malloc and free", [] { std::free (escape (std::malloc (100))); }, expect (1, 1, 0, 0) },
    { "calloc", [] { std::free (escape (std::calloc (10, 10))); }, expect (1, 1, 0, 0) },
    { "aligned_alloc", [] { std::free (escape (std::aligned_alloc (64, 128))); }, expect (1, 1, 0, 0) },
    { "growing a vector",
      []
      {
          // Growing to 100 elements one at a time must move to a larger block at least once,
          // freeing the old one, and the last block is freed when values leaves scope.
          std::vector<int> values;
          for (int i = 0; i < 100; ++i)
              values.push_back (i);
          escape (values.data());
      },
      expect (2, 2, 0, 0) },
    { "resizing an audio buffer",
      []
      {
          juce::AudioBuffer<float> buffer (2, 16);
          // 4096 samples per channel cannot fit in the storage made for 16, so resizing takes a
          // second allocation.
          buffer.setSize (2, 4096);
          escape (buffer.getWritePointer (0));
      },
      expect (2, 2, 0, 0) },
    { "std::mutex",
      []
      {
          // std::mutex has a constexpr constructor, so the counted call is the lock, taken through
          // pthread_mutex_lock; unlocking is not replaced and adds nothing.
          static std::mutex mutex;
          const std::lock_guard<std::mutex> guard (mutex);
      },
      expect (0, 0, 1, 0) },
    { "juce::CriticalSection",
      []
      {
          static juce::CriticalSection section;
          const juce::ScopedLock guard (section);
      },
      expect (0, 0, 1, 0) },
    { "sleeping", [] { std::this_thread::sleep_for (std::chrono::microseconds (10)); }, expect (0, 0, 0, 1) },
    { "yielding", [] { std::this_thread::yield(); }, expect (0, 0, 0, 1) },
};

class RealtimeCounters : public ::testing::TestWithParam<CounterCase>
{
};

TEST_P (RealtimeCounters, SeeWhatTheAudioThreadMustNotDo)
{
    const auto& c = GetParam();
    const auto counts = countRealtimeViolations (c.action);

    EXPECT_GE (counts.allocations, c.atLeast.allocations) << counts;
    EXPECT_GE (counts.deallocations, c.atLeast.deallocations) << counts;
    EXPECT_GE (counts.locks, c.atLeast.locks) << counts;
    EXPECT_GE (counts.waits, c.atLeast.waits) << counts;
    // This also fails a row whose minimums are all zero, so each row must count something.
    EXPECT_FALSE (counts.isClean()) << counts;
}

INSTANTIATE_TEST_SUITE_P (Counting, RealtimeCounters, ::testing::ValuesIn (counterCases), caseName);

TEST (RealtimeCountersScope, ArithmeticAndAtomicsCountNothing)
{
    std::atomic<int> value { 0 };
    const auto counts = countRealtimeViolations (
        [&]
        {
            // fetch_add on an int is an atomic instruction, not a library call; the sum proves the
            // loop ran: 0 + 1 + … + 999 = 999 × 1000 / 2 = 499500.
            for (int i = 0; i < 1000; ++i)
                value.fetch_add (i);
        });

    EXPECT_TRUE (counts.isClean()) << counts << " (" << kelvo::test::allocationCountingMethod() << ")";
    EXPECT_EQ (value.load(), 499500);
}

TEST (RealtimeCountersScope, CountOnlyTheThreadThatAsked)
{
    // Each thread counts its own work while the other one works at the same time; the threads
    // meet through atomics alone, so that waiting for each other counts nothing.
    std::atomic<int> started { 0 };
    std::atomic<bool> otherDone { false };
    RealtimeCounts otherCounts;

    // The thread is created before this thread starts counting, so creating it falls outside this
    // thread's window.
    std::thread other (
        [&]
        {
            otherCounts = countRealtimeViolations (
                [&]
                {
                    started.fetch_add (1);

                    // Waits until both threads are counting, so the two windows overlap while the
                    // 50 allocations happen.
                    while (started.load() < 2)
                    {
                    }

                    // Nothing else runs in this window, so the counts must equal 50 rather than
                    // merely reach it.
                    for (int i = 0; i < 50; ++i)
                        delete escape (new int (i));
                });
            // Set after the other thread stops counting, so this thread's window closes later than
            // that one.
            otherDone.store (true);
        });

    const auto ownCounts = countRealtimeViolations (
        [&]
        {
            started.fetch_add (1);

            while (! otherDone.load())
            {
            }
        });

    other.join();

    EXPECT_TRUE (ownCounts.isClean()) << ownCounts;
    EXPECT_EQ (otherCounts.allocations, 50u) << otherCounts;
    EXPECT_EQ (otherCounts.deallocations, 50u) << otherCounts;
}

TEST (RealtimeCountersScope, StopsCountingWhenStopped)
{
    kelvo::test::startRealtimeCounting();
    delete escape (new int (1));
    const auto counted = kelvo::test::stopRealtimeCounting();
    delete escape (new int (2));
    // Starting again resets all four counters, so only the empty lambda is in this window.
    const auto afterwards = countRealtimeViolations ([] {});

    EXPECT_EQ (counted.allocations, 1u);
    EXPECT_TRUE (afterwards.isClean()) << afterwards;
}
} // namespace
