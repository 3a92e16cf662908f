#pragma once

#include <functional>

namespace juce
{
class Timer;
} // namespace juce

namespace kelvo::test
{

/** Runs the framework's message loop on the calling thread, which must be the message thread:
    first every message and window event already waiting, however long that takes, then for
    about `milliseconds` more. Timers fire, posted messages are delivered and window events are
    handled, as they would be in a host's idle time. Window events that the display connection
    has already read into its queue are handled too, as a host's toolkit does: the framework's
    own loop would leave them there until more data reached the connection. Unlike
    MessageManager::runDispatchLoopUntil it needs no modal loops, which the plug-in keeps
    switched off. */
void runMessageLoopFor (int milliseconds);

/** Handles every message and window event already waiting, however long that takes, and
    returns as soon as none is left. Message thread only. */
void runPendingMessages();

/** Runs the message loop until `isDone` returns true or about `limitMilliseconds` have passed;
    returns what `isDone` says at the end. The limit only turns a hang into a failure: under a
    sanitizer the message thread may take many times longer than usual. */
template <typename Condition>
bool runMessageLoopUntil (Condition isDone, int limitMilliseconds = 10000)
{
    for (int waited = 0; ! isDone() && waited < limitMilliseconds; waited += 10)
        runMessageLoopFor (10);

    return isDone();
}

/** Runs the message loop until `timer` has ticked since the call (and every message waiting at
    the call has been handled); false when that takes longer than about `limitMilliseconds`, or
    when `timer` is not running. What a tick must do is done once this returns true, and what it
    must not do has had its chance: a test that shows something does not happen waits for this
    rather than for a time that a late tick may miss. Message thread only. */
bool runMessageLoopPastTheNextTickOf (const juce::Timer& timer, int limitMilliseconds = 10000);

/** Runs `build` on a thread of its own that holds the framework's message manager lock, while the
    calling thread, the message thread, keeps running the message loop; returns once `build` has.
    This is how the VST3 wrapper on Linux builds a window on the host's thread, before the
    framework takes that thread for its message thread. */
void runAwayFromTheMessageThread (const std::function<void()>& build);

} // namespace kelvo::test
