#include "TestWindow.h"

#include "MessageLoop.h"

#include <dlfcn.h>

namespace kelvo::test
{
namespace
{
    constexpr int eventSpacingMs = 20;
    constexpr int settleAfterEventMs = 5;

    /** The framework loads libX11 when it opens its first window and unloads it when it shuts
        down. libX11 keeps its locale database and resource names in its own globals for the life
        of the process (about 27 KB, first filled when a window's title is set); unloaded, they
        are referenced from nowhere and LeakSanitizer reports them as leaks. Kept loaded, as in
        any application linked against it, they stay reachable, and no real leak is hidden. */
    void keepX11LoadedForTheProcess()
    {
        [[maybe_unused]] static const auto* const library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
    }
} // namespace

TestWindow::TestWindow (juce::Component& contentToHold, juce::Rectangle<int> size)
    : content (contentToHold),
      eventTime (juce::Time::currentTimeMillis())
{
    keepX11LoadedForTheProcess();
    previousParent = content.getParentComponent();

    const auto bounds = size.isEmpty() ? content.getBounds().withZeroOrigin() : size;
    holder.setBounds (bounds.withPosition (20, 20));
    holder.addAndMakeVisible (content);
    content.setTopLeftPosition (0, 0);

    holder.setOpaque (true);
    holder.addToDesktop (0);
    holder.setVisible (true);
    holder.toFront (true);
    settle (100);
}

TestWindow::~TestWindow()
{
    if (buttonDown)
        release (lastPosition);

    juce::ModifierKeys::currentModifiers = {};
    holder.removeChildComponent (&content);

    if (previousParent != nullptr)
        previousParent->addChildComponent (content);

    holder.removeFromDesktop();
}

juce::ComponentPeer& TestWindow::getPeer() const
{
    auto* peer = holder.getPeer();
    jassert (peer != nullptr);
    return *peer;
}

juce::Point<float> TestWindow::toWindow (const juce::Component& component, juce::Point<float> local) const
{
    return holder.getLocalPoint (&component, local);
}

juce::Point<float> TestWindow::centreOf (const juce::Component& component) const
{
    return toWindow (component, component.getLocalBounds().toFloat().getCentre());
}

void TestWindow::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    lastPosition = position;
    sendThrough (getPeer(), position, mods);
}

void TestWindow::sendThrough (juce::ComponentPeer& peer, juce::Point<float> position, juce::ModifierKeys mods)
{
    // As the platform layer does: the modifiers the framework reads while it dispatches are the
    // global current ones, set before the peer hears of the event.
    juce::ModifierKeys::currentModifiers = mods;
    eventTime += eventSpacingMs;

    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                           position,
                           mods,
                           juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation,
                           eventTime);
    settle (settleAfterEventMs);
}

void TestWindow::putDisplayPointerAt (juce::ComponentPeer& peer, juce::Point<float> position)
{
    // A real pointer presses where it is, and the framework reads the display's pointer at times:
    // a button asks whether the pointer is over it whenever it gains or loses the keyboard focus
    // (which a click on it can make the display report again while the button is held), and goes
    // back to its normal state if not. With the display's pointer elsewhere such a button would
    // let go under the press and the click would be lost. So the display's pointer is put where
    // the press is; asking for its position waits until the display has moved it, and the move
    // it reports, to where these events already are, is handled before the press.
    juce::Desktop::setMousePosition (peer.localToGlobal (position).roundToInt());
    juce::Desktop::getMousePosition();
    runPendingMessages();
}

void TestWindow::moveTo (juce::Point<float> position, juce::ModifierKeys keys)
{
    heldKeys = keys;
    send (position, buttonDown ? keys.withFlags (juce::ModifierKeys::leftButtonModifier) : keys);
}

void TestWindow::press (juce::Point<float> position, juce::ModifierKeys keys)
{
    if (! buttonDown)
    {
        moveTo (position, keys); // the pointer arrives before it presses, as a real one does
        putDisplayPointerAt (getPeer(), position);
    }

    heldKeys = keys;
    buttonDown = true;
    send (position, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void TestWindow::dragTo (juce::Point<float> position, juce::ModifierKeys keys)
{
    jassert (buttonDown);
    heldKeys = keys;
    send (position, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
}

void TestWindow::release (juce::Point<float> position, juce::ModifierKeys keys)
{
    heldKeys = keys;
    buttonDown = false;
    send (position, keys);
}

void TestWindow::click (juce::Point<float> position, juce::ModifierKeys keys)
{
    press (position, keys);
    release (position, keys);
}

void TestWindow::doubleClick (juce::Point<float> position, juce::ModifierKeys keys)
{
    click (position, keys);
    click (position, keys);
}

void TestWindow::drag (juce::Point<float> from, juce::Point<float> to, int steps, juce::ModifierKeys keys)
{
    press (from, keys);

    for (int step = 1; step <= steps; ++step)
        dragTo (from + (to - from) * (static_cast<float> (step) / static_cast<float> (steps)), keys);

    release (to, keys);
}

void TestWindow::clickIn (juce::Component& component, juce::Point<float> local, juce::ModifierKeys keys)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);

    const auto position = peer->getComponent().getLocalPoint (&component, local);
    sendThrough (*peer, position, keys);
    putDisplayPointerAt (*peer, position);
    sendThrough (*peer, position, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
    sendThrough (*peer, position, keys);
}

void TestWindow::wheel (juce::Point<float> position, float deltaY, juce::ModifierKeys keys)
{
    if (position != lastPosition)
        moveTo (position, keys);

    juce::ModifierKeys::currentModifiers = keys;
    heldKeys = keys;
    eventTime += eventSpacingMs;

    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;

    getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, eventTime, details);
    settle (settleAfterEventMs);
}

void TestWindow::changeModifiers (juce::ModifierKeys keys)
{
    heldKeys = keys;
    juce::ModifierKeys::currentModifiers = buttonDown ? keys.withFlags (juce::ModifierKeys::leftButtonModifier) : keys;
    getPeer().handleModifierKeysChange();
    settle (settleAfterEventMs);
}

void TestWindow::pressKey (const juce::KeyPress& key)
{
    getPeer().handleKeyPress (key);
    settle (settleAfterEventMs);
}

void TestWindow::type (const juce::String& text)
{
    for (auto character : text)
        pressKey (juce::KeyPress (static_cast<int> (character), heldKeys.withoutMouseButtons(), character));
}

void TestWindow::settle (int milliseconds)
{
    runMessageLoopFor (milliseconds);
}

} // namespace kelvo::test
