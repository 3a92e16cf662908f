// The tests' message loop stands in for a host's event loop: a window's events must reach the
// framework even when its display connection read them while waiting for an answer to some other
// request, or a window sized by another X client (a host embedding it) keeps its old size.

#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

namespace kelvo::test
{
namespace
{
    /** Resizes `peer`'s window as another X client does. The display applies it, and tells the
        window's owner with a ConfigureNotify, before this returns. */
    void resizeFromAnotherClient (juce::ComponentPeer& peer, int width, int height)
    {
        const std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);
        ASSERT_NE (display, nullptr);

        XResizeWindow (display.get(), static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle())),
                       static_cast<unsigned int> (width), static_cast<unsigned int> (height));
        XSync (display.get(), False);
    }
} // namespace

TEST (MessageLoop, HandsOnWindowEventsTheDisplayConnectionHasAlreadyRead)
{
    // A temporary window is override-redirect: a size that another client sets takes effect at
    // once, with no window manager in between.
    juce::Component window;
    window.setBounds (20, 20, 200, 100);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    runMessageLoopFor (100);
    ASSERT_NE (window.getPeer(), nullptr);

    resizeFromAnotherClient (*window.getPeer(), 320, 160);

    // Asking the display where the pointer is waits for its answer; the window's ConfigureNotify,
    // sent before that answer, is read into the connection's queue on the way, and nothing more
    // arrives on the connection afterwards.
    [[maybe_unused]] const auto pointer = juce::Desktop::getMousePosition();

    EXPECT_TRUE (runMessageLoopUntil ([&] { return window.getWidth() == 320; }));
    EXPECT_EQ (window.getHeight(), 160);
}

} // namespace kelvo::test
