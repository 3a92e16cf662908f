#include "EmbeddingArea.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace kelvo::test
{

EmbeddingArea::EmbeddingArea (void* topLevelWindow, juce::Rectangle<int> area)
{
    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        return;

    display = connection;
    window = XCreateSimpleWindow (connection, static_cast<Window> (reinterpret_cast<std::uintptr_t> (topLevelWindow)),
                                  area.getX(), area.getY(), static_cast<unsigned int> (area.getWidth()),
                                  static_cast<unsigned int> (area.getHeight()), 0, 0,
                                  BlackPixel (connection, DefaultScreen (connection)));
    XMapWindow (connection, window);

    // The plug-in makes its window inside this one on a connection of its own: this one must
    // exist on the server first.
    XSync (connection, False);
}

EmbeddingArea::~EmbeddingArea()
{
    if (display == nullptr)
        return;

    auto* connection = static_cast<Display*> (display);
    XDestroyWindow (connection, window);
    XCloseDisplay (connection);
}

} // namespace kelvo::test
