#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo::test
{

/** A plain component that holds controls at given bounds: the content of a test window, with
    room around the controls for drags that leave them. */
struct ControlStage : juce::Component
{
    ControlStage (int width, int height) { setSize (width, height); }

    ControlStage& place (juce::Component& control, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (control);
        control.setBounds (bounds);
        return *this;
    }
};

} // namespace kelvo::test
