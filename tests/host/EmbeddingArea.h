#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo::test
{

/** An X window of the host's inside one of its top-level windows, for a plug-in to embed its own
    window in, as a host embeds each plug-in window. Being a child window, no window manager moves
    it. It lives on a display connection of its own, open while it exists. */
class EmbeddingArea
{
public:
    /** A window at `area` of the top-level window whose native handle is `topLevelWindow`. */
    EmbeddingArea (void* topLevelWindow, juce::Rectangle<int> area);
    ~EmbeddingArea();

    /** The X window id, as a VST3 view takes its parent; null when the window could not be made. */
    void* getNativeHandle() const noexcept { return reinterpret_cast<void*> (window); }

private:
    void* display = nullptr;
    unsigned long window = 0;

    JUCE_DECLARE_NON_COPYABLE (EmbeddingArea)
};

} // namespace kelvo::test
