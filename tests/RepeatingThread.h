#pragma once

#include <atomic>
#include <thread>

namespace kelvo::test
{

/** A thread that does one piece of work over and over until it is stopped (an audio thread
    processing blocks, a host automating parameters). */
class RepeatingThread
{
public:
    ~RepeatingThread() { stop(); }

    template <typename Work>
    void start (Work work)
    {
        thread = std::thread ([this, work]() mutable {
            while (! shouldStop.load())
                work();
        });
    }

    /** Waits for the piece of work under way to end. */
    void stop()
    {
        shouldStop.store (true);

        if (thread.joinable())
            thread.join();
    }

private:
    std::thread thread;
    std::atomic<bool> shouldStop { false };
};

} // namespace kelvo::test
