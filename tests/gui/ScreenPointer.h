#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace kelvo::test
{

/** The display's own pointer, moved and pressed as a user does, through the X server's test
    extension: the events reach whichever window is under the pointer, a window that another
    copy of the framework made (a hosted plug-in's, embedded in the host's) included, which events
    fed through one of our peers never reach.

    Positions are screen pixels. After each event the message loop runs briefly, so that a
    hosted plug-in's window, whose events the host's idle time hands over, has taken it. Message
    thread only. */
class ScreenPointer
{
public:
    ScreenPointer();
    ~ScreenPointer();

    /** False when there is no display or it lacks the test extension: nothing is sent then. */
    bool isAvailable() const noexcept;

    void moveTo (juce::Point<int> position);
    void press();
    void release();

    /** Moves to `position`, presses and releases there. */
    void click (juce::Point<int> position);

    /** Press at `from`, move to `to` in `steps` equal steps, release there. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 10);

private:
    void button (bool down);
    void settle();

    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace kelvo::test
