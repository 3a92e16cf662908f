/*
 * Drives the X server's own pointer and keyboard through the XTest extension, on one Xlib
 * connection held in the Connection struct. A fake event is sent only when the constructor found a
 * display with XTest. Each event is then followed by settle, and in quickClick each
 * press-and-release pair is. settle waits until the server has processed the request, then runs
 * the settling callback, which by default runs the message loop for 30 ms. This lets a window
 * handle each event before the next one arrives.
 */
#include "ScreenPointer.h"

#include "MessageLoop.h"

// Before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace kelvo::test
{
namespace
{
    // X core pointer button numbers: 1 is the left button, and 4 and 5 are the wheel turned up and
    // down.
    constexpr unsigned int leftButton = 1;
    constexpr unsigned int wheelUpButton = 4;
    constexpr unsigned int wheelDownButton = 5;
    constexpr int settleMilliseconds = 30;

    KeySym symbolOf (ScreenPointer::Key key)
    {
        switch (key)
        {
            case ScreenPointer::Key::control: return XK_Control_L;
            case ScreenPointer::Key::returnKey: return XK_Return;
            case ScreenPointer::Key::escapeKey: return XK_Escape;
            case ScreenPointer::Key::tab: return XK_Tab;
            case ScreenPointer::Key::up: return XK_Up;
            case ScreenPointer::Key::down: return XK_Down;
        }

        // Reached only for a value outside the enum.
        return NoSymbol;
    }
} // namespace

struct ScreenPointer::Connection
{
    Display* display = nullptr;
};

// By default the message loop runs after each event; setSettling replaces this.
ScreenPointer::ScreenPointer()
    : connection (std::make_unique<Connection>()),
      settling ([] (int milliseconds) { runMessageLoopFor (milliseconds); })
{
    connection->display = XOpenDisplay (nullptr);

    if (connection->display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // Without the extension the connection is closed and left null, so isAvailable is false and
    // every sender does nothing.
    if (! XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (connection->display);
        connection->display = nullptr;
    }
}

ScreenPointer::~ScreenPointer()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool ScreenPointer::isAvailable() const noexcept
{
    return connection->display != nullptr;
}

void ScreenPointer::setSettling (std::function<void (int milliseconds)> runFor)
{
    settling = std::move (runFor);
}

void ScreenPointer::moveTo (juce::Point<int> position)
{
    if (! isAvailable())
        return;

    // A screen of -1 means the screen the pointer is on.
    XTestFakeMotionEvent (connection->display, -1, position.x, position.y, CurrentTime);
    settle();
}

void ScreenPointer::press()
{
    button (leftButton, true);
}

void ScreenPointer::release()
{
    button (leftButton, false);
}

void ScreenPointer::click (juce::Point<int> position)
{
    moveTo (position);
    press();
    release();
}

void ScreenPointer::quickClick (juce::Point<int> position)
{
    moveTo (position);

    if (! isAvailable())
        return;

    // No settle between press and release, unlike click, so both reach the window before it
    // handles either.
    XTestFakeButtonEvent (connection->display, leftButton, True, CurrentTime);
    XTestFakeButtonEvent (connection->display, leftButton, False, CurrentTime);
    settle();
}

void ScreenPointer::doubleClick (juce::Point<int> position)
{
    click (position);
    press();
    release();
}

void ScreenPointer::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    press();

    // Integer steps: from 0 to 10 in 3 steps moves to 3, 6 and 10, so the last step lands exactly
    // on to. With steps of 0 or less, the button is pressed and released at from.
    for (int step = 1; step <= steps; ++step)
        moveTo (from + (to - from) * step / steps);

    release();
}

void ScreenPointer::wheel (juce::Point<int> position, int notches)
{
    moveTo (position);
    // Zero notches picks the down button but the loop below sends nothing.
    const auto number = notches > 0 ? wheelUpButton : wheelDownButton;

    for (int notch = 0; notch < std::abs (notches); ++notch)
    {
        button (number, true);
        button (number, false);
    }
}

void ScreenPointer::holdDown (Key key)
{
    keyOfSymbol (symbolOf (key), true);
}

void ScreenPointer::letGo (Key key)
{
    keyOfSymbol (symbolOf (key), false);
}

void ScreenPointer::tap (Key key)
{
    holdDown (key);
    letGo (key);
}

void ScreenPointer::type (const juce::String& text)
{
    // The keysyms of Latin-1 characters are their codes.
    for (auto character : text)
    {
        keyOfSymbol (static_cast<KeySym> (character), true);
        keyOfSymbol (static_cast<KeySym> (character), false);
    }
}

void ScreenPointer::button (unsigned int number, bool down)
{
    if (! isAvailable())
        return;

    XTestFakeButtonEvent (connection->display, number, down ? True : False, CurrentTime);
    settle();
}

void ScreenPointer::keyOfSymbol (unsigned long symbol, bool down)
{
    if (! isAvailable())
        return;

    const auto code = XKeysymToKeycode (connection->display, symbol);

    // A symbol the keyboard map lacks records a test failure and sends no event.
    if (code == 0)
    {
        ADD_FAILURE() << "the display has no key for the symbol " << symbol;
        return;
    }

    XTestFakeKeyEvent (connection->display, code, down ? True : False, CurrentTime);
    settle();
}

void ScreenPointer::settle()
{
    // XSync sends the queued request and waits until the server has processed it, so the event is
    // on its way before settling starts. Callers check isAvailable first, so the display is not
    // null here.
    XSync (connection->display, False);
    settling (settleMilliseconds);
}

} // namespace kelvo::test
