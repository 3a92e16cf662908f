#include "MessageLoop.h"

// The framework's display connection (its X11 window system) and its own callback for that
// connection's descriptor: internal declarations, as dispatchNextMessageOnSystemQueue is.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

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
namespace
{
    /** Hands the framework the window events its display connection has read but not handled.
        The framework's loop looks at the connection only when its socket has data; but every
        request that waits for the display's answer (a window's attributes, its geometry, the
        pointer's position) reads whatever events came before the answer into Xlib's queue and
        leaves the socket empty. Those events would then wait for the next byte from the
        display, which a window nobody touches may never get. A toolkit's loop (GDK asks
        XPending before it sleeps) hands them on at once; so does this one. Returns true when
        there were any. */
    bool dispatchWindowEventsAlreadyRead()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

        if (display == nullptr)
            return false;

        auto* x11 = juce::X11Symbols::getInstance();

        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;

            if (x11->xEventsQueued (display, QueuedAlready) == 0)
                return false;
        }

        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x11->xConnectionNumber (display));
        return true;
    }

    /** Handles one waiting message or the window events already read; false when neither was. */
    bool dispatchOne()
    {
        return juce::dispatchNextMessageOnSystemQueue (true) || dispatchWindowEventsAlreadyRead();
    }
} // namespace

void runMessageLoopFor (int milliseconds)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

    // A loaded machine may spend the whole time on the first message: what was posted before
    // the call must not depend on how long the rest takes.
    runPendingMessages();

    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    do
    {
        if (! dispatchOne())
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

void runPendingMessages()
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());

    // Bounded, as timers keep posting: what was already waiting is handled long before.
    constexpr int mostMessages = 1000;

    for (int handled = 0; handled < mostMessages; ++handled)
        if (! dispatchOne())
            return;
}

bool runMessageLoopPastTheNextTickOf (const juce::Timer& timer, int limitMilliseconds)
{
    if (! timer.isTimerRunning())
        return false;

    // The framework's timer thread counts every timer down by the same elapsed time and calls
    // the due ones in the order of their countdowns, and a countdown never exceeds its timer's
    // period. A marker started now with a longer period than `timer`'s therefore comes due after
    // `timer` does, and is called after it, however late the message thread runs them.
    struct Marker final : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            ticked = true;
        }

        bool ticked = false;
    } marker;

    runPendingMessages();
    marker.startTimer (timer.getTimerInterval() + 1);
    return runMessageLoopUntil ([&marker] { return marker.ticked; }, limitMilliseconds);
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
