#include "ScreenPointer.h"

#include "MessageLoop.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kelvo::test
{

struct ScreenPointer::Connection
{
    Display* display = nullptr;
};

ScreenPointer::ScreenPointer() : connection (std::make_unique<Connection>())
{
    connection->display = XOpenDisplay (nullptr);

    if (connection->display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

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

void ScreenPointer::moveTo (juce::Point<int> position)
{
    if (! isAvailable())
        return;

    XTestFakeMotionEvent (connection->display, -1, position.x, position.y, CurrentTime);
    settle();
}

void ScreenPointer::press()
{
    button (true);
}

void ScreenPointer::release()
{
    button (false);
}

void ScreenPointer::click (juce::Point<int> position)
{
    moveTo (position);
    press();
    release();
}

void ScreenPointer::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    press();

    for (int step = 1; step <= steps; ++step)
        moveTo (from + (to - from) * step / steps);

    release();
}

void ScreenPointer::button (bool down)
{
    if (! isAvailable())
        return;

    XTestFakeButtonEvent (connection->display, 1, down ? True : False, CurrentTime);
    settle();
}

void ScreenPointer::settle()
{
    XSync (connection->display, False);
    runMessageLoopFor (30);
}

} // namespace kelvo::test
