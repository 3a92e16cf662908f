#include "MessageLoop.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

namespace juce
{
// The framework's own loop step, the one runDispatchLoopUntil is built on; it is compiled on
// every desktop system except macOS, where the tests do not run.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace kelvo::test
{

void runMessageLoopFor (int milliseconds)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

void runAwayFromTheMessageThread (const std::function<void()>& build)
{
    std::atomic<bool> built { false };

    std::thread builder ([&] {
        {
            // Taken from another thread, the lock waits until the message loop hands it over.
            const juce::MessageManagerLock lock;
            build();
        }

        built = true;
    });

    runMessageLoopUntil ([&] { return built.load(); });
    builder.join();
}

} // namespace kelvo::test
