#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo::test
{

/** A real top-level window on the (virtual) display that holds one component and feeds it input
    the way the platform layer does: every event goes through the window's peer, so the
    framework's own dispatch runs (the component under the pointer, drag thresholds and
    arithmetic, double-click timing, modal states, keyboard focus, modifier notifications).

    Positions are given in the coordinates of a component inside the window (the content by
    default). Each event carries a time 20 ms after the previous one unless a gap is given, and
    the message loop runs briefly after each, so that asynchronous notifications and attachments
    settle before the test looks. Message thread only. */
class TestWindow
{
public:
    /** Puts `content` into a new top-level window at its current size (or `size` when given). */
    explicit TestWindow (juce::Component& content, juce::Rectangle<int> size = {});
    ~TestWindow();

    juce::Component& getWindow() noexcept { return holder; }
    juce::ComponentPeer& getPeer() const;

    /** The window position of a point in `component`'s own coordinates. */
    juce::Point<float> toWindow (const juce::Component& component, juce::Point<float> local) const;
    juce::Point<float> toWindow (juce::Point<float> local) const { return toWindow (content, local); }

    /** The centre of `component` in window coordinates. */
    juce::Point<float> centreOf (const juce::Component& component) const;

    // Each takes a window position (use toWindow / centreOf) and the keyboard modifiers held
    // (Ctrl, Alt, Shift, Command); the left button is added while it is down.
    void moveTo (juce::Point<float> position, juce::ModifierKeys keys = {});
    void press (juce::Point<float> position, juce::ModifierKeys keys = {});
    void dragTo (juce::Point<float> position, juce::ModifierKeys keys = {});
    void release (juce::Point<float> position, juce::ModifierKeys keys = {});

    /** Press and release at one position. */
    void click (juce::Point<float> position, juce::ModifierKeys keys = {});

    /** Two clicks within the double-click interval. */
    void doubleClick (juce::Point<float> position, juce::ModifierKeys keys = {});

    /** Press at `from`, drag to `to` in `steps` equal steps, release there. */
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 10, juce::ModifierKeys keys = {});

    /** A click at `local` in `component`, which may lie in another top-level window (an open popup
        menu): the pointer arrives, presses and releases through that window's own peer, on this
        window's event clock. */
    void clickIn (juce::Component& component, juce::Point<float> local, juce::ModifierKeys keys = {});

    /** One wheel notch (or a fraction) at `position`: deltaY > 0 turns up. */
    void wheel (juce::Point<float> position, float deltaY, juce::ModifierKeys keys = {});

    /** Changes the keyboard modifiers held, with the left button still down when it is, and tells
        the component under the pointer (the framework's modifier-change path). */
    void changeModifiers (juce::ModifierKeys keys);

    /** A key press delivered to the focused component through the peer. */
    void pressKey (const juce::KeyPress& key);

    /** Types each character of `text` as a key press. */
    void type (const juce::String& text);

    /** Runs the message loop for `milliseconds` (timers, async updates, attachments). */
    void settle (int milliseconds = 30);

    /** Advances the event clock, e.g. past the double-click interval. */
    void wait (int milliseconds) { eventTime += milliseconds; }

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods);
    void sendThrough (juce::ComponentPeer& peer, juce::Point<float> position, juce::ModifierKeys mods);
    void putDisplayPointerAt (juce::ComponentPeer& peer, juce::Point<float> position);

    /** The window's own component: opaque, so it paints all of itself. */
    struct Holder : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    Holder holder;
    juce::Component& content;
    juce::Component* previousParent = nullptr;
    juce::Point<float> lastPosition;
    bool buttonDown = false;
    juce::ModifierKeys heldKeys;
    juce::int64 eventTime;
};

} // namespace kelvo::test
