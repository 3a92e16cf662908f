#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace kelvo::test
{

/** The display's own pointer and keyboard, moved, pressed and typed on as a user does, through
    the X server's test extension: the events reach whichever window is under the pointer or has
    the keyboard focus, a window that another copy of the framework made (a hosted plug-in's,
    embedded in the host's) included, which events fed through one of our peers never reach.

    Positions are screen pixels. After each event the message loop runs briefly, so that a
    hosted plug-in's window, whose events the host's idle time hands over, has taken it; a host
    that services the plug-in some other way gives its own loop. Message thread only. */
class ScreenPointer
{
public:
    ScreenPointer();
    ~ScreenPointer();

    /** False when there is no display or it lacks the test extension: nothing is sent then. */
    bool isAvailable() const noexcept;

    /** Runs `runFor` (for a number of milliseconds) after each event instead of the message loop. */
    void setSettling (std::function<void (int milliseconds)> runFor);

    void moveTo (juce::Point<int> position);
    void press();
    void release();

    /** Moves to `position`, presses and releases there. */
    void click (juce::Point<int> position);

    /** Moves to `position`, presses and releases there at once, as a quick tap does: the window
        gets the release before it has handled anything the press set off (a change of the
        keyboard focus among them). */
    void quickClick (juce::Point<int> position);

    /** Two clicks at `position`, well within the double-click interval. */
    void doubleClick (juce::Point<int> position);

    /** Press at `from`, move to `to` in `steps` equal steps, release there. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 10);

    /** Turns the wheel by `notches` at `position`: up (the X button 4) when positive, down (5)
        when negative. */
    void wheel (juce::Point<int> position, int notches);

    /** Keys that are not characters. */
    enum class Key
    {
        control,
        returnKey,
        escapeKey,
        tab,
        up,
        down
    };

    void holdDown (Key key);
    void letGo (Key key);

    /** Presses and releases the key. */
    void tap (Key key);

    /** Types each character of `text` (digits, letters, '.') as its own key. */
    void type (const juce::String& text);

private:
    void button (unsigned int number, bool down);
    void keyOfSymbol (unsigned long symbol, bool down);
    void settle();

    struct Connection;
    std::unique_ptr<Connection> connection;
    std::function<void (int)> settling;
};

} // namespace kelvo::test
