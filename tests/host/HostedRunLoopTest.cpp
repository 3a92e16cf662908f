// Two instances of the built VST3 bundle with their windows open, in a host that gives every
// plug-in window the same run loop, as Ardour does. A plug-in's framework has its timers, its
// messages and its X events serviced by that run loop only, through the event handler it
// registers there once the first window is attached: closing one window must leave the other's
// serviced, and closing the last must leave nothing registered.
//
// The test is the host here: it opens the bundle's module, sets up each instance's component and
// edit controller, embeds the views in two areas of a window of its own and runs the run loop on
// its thread, which the plug-in then takes for its message thread.

#include "HostedWindow.h"
#include "Vst3TestHost.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using kelvo::test::vst3::BundleModule;
using kelvo::test::vst3::Instance;
using kelvo::test::vst3::OpenWindow;
using kelvo::test::vst3::SharedRunLoop;

using kelvo::test::displayedColourAt;
using kelvo::test::topBarColour;
constexpr int windowWidth = PluginEditor::windowWidth;
constexpr int windowHeight = PluginEditor::windowHeight;

/** The stereo panel's threshold knob in the window (the panel's default mode). */
const juce::Rectangle<int> thresholdKnobArea { 150, 104, 67, 67 };

class TwoWindowsOnOneRunLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.factory != nullptr);
        first = std::make_unique<Instance> (*module.factory);
        second = std::make_unique<Instance> (*module.factory);
        ASSERT_TRUE (first->isReady());
        ASSERT_TRUE (second->isReady());

        hostContent.setSize (windowWidth, 2 * windowHeight + 10);
        hostWindow = std::make_unique<kelvo::test::TestWindow> (hostContent);
    }

    /** Runs the host until `isDone`, under a ceiling that only turns a hang into a failure. */
    bool runHostUntil (const std::function<bool()>& isDone)
    {
        return kelvo::test::vst3::runHostUntil (runLoop, isDone);
    }

    /** Chooses an oversampling that changes the instance's latency and runs the host until the
        instance reports the change: a timer of the plug-in's sees the new choice, and the
        framework tells the host from a message. */
    bool latencyChangeReachesTheHost (Instance& instance, int oversamplingChoice)
    {
        const auto reportedBefore = instance.handler.latencyChanges();
        instance.setFromHost ("oversampling", oversamplingChoice / 3.0);
        return runHostUntil ([&] { return instance.handler.latencyChanges() > reportedBefore; });
    }

    /** True when the display shows the plug-in's paint at both ends of the window's top bar. */
    bool showsItsPaint (const OpenWindow& window) const
    {
        return displayedColourAt (window.onScreen ({ 4, 3, 1, 1 }).getPosition()) == topBarColour
               && displayedColourAt (window.onScreen ({ windowWidth - 5, 3, 1, 1 }).getPosition()) == topBarColour;
    }

    /** The host's window, with room for both plug-in windows one above the other. */
    juce::Component hostContent;
    std::unique_ptr<kelvo::test::TestWindow> hostWindow;

    BundleModule module;
    SharedRunLoop runLoop;
    std::unique_ptr<Instance> first;
    std::unique_ptr<Instance> second;
};
} // namespace

TEST_F (TwoWindowsOnOneRunLoop, ClosingOneWindowLeavesTheOtherServicedAndClosingBothLeavesNothingRegistered)
{
    auto& host = hostWindow->getWindow();
    OpenWindow firstWindow (*first, runLoop, host, { 0, 0, windowWidth, windowHeight });
    OpenWindow secondWindow (*second, runLoop, host, { 0, windowHeight + 10, windowWidth, windowHeight });
    ASSERT_TRUE (runLoop.hasEventHandlers());
    ASSERT_TRUE (runHostUntil ([&] { return showsItsPaint (firstWindow) && showsItsPaint (secondWindow); }));

    // With both open, a new oversampling reaches the host as a latency change.
    ASSERT_TRUE (latencyChangeReachesTheHost (*first, 1));

    // The second instance is removed: its window, then the instance.
    secondWindow.close();
    second.reset();
    EXPECT_TRUE (runLoop.hasEventHandlers());

    // The first instance's timers and messages still run: another oversampling, another latency.
    EXPECT_TRUE (latencyChangeReachesTheHost (*first, 2));

    // And its window still repaints: a threshold set by the host turns the knob on the display.
    const auto knob = firstWindow.onScreen (thresholdKnobArea);
    const auto knobBefore = kelvo::test::captureDisplay (knob);
    ASSERT_TRUE (knobBefore.isValid());
    first->setFromHost ("stereoThreshold", 0.0);
    EXPECT_TRUE (runHostUntil ([&]
    {
        const auto knobNow = kelvo::test::captureDisplay (knob);
        return knobNow.isValid() && ! kelvo::test::samePixels (knobNow, knobBefore);
    }));

    firstWindow.close();
    EXPECT_FALSE (runLoop.hasEventHandlers());
}

