// The built LV2 bundle's window, opened by the tests' own LV2 host with access to the instance and
// moved with the display's pointer while the host runs nothing (a host that is stopped, with the
// track not selected): the host hears of that change only at its next run. A host that opens
// the window again meanwhile and hands it, and then the plug-in, the value it knew from before
// does not take the plug-in's own value back to it: the plug-in keeps what was set in its window,
// tells the host, and the next save holds it. A value the host has not had before is still the
// host's own change, and taken.

#include "HostedWindow.h"
#include "Lv2TestHost.h"
#include "MessageLoop.h"
#include "gui/DisplayCapture.h"
#include "gui/ScreenPointer.h"
#include "gui/TestWindow.h"

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace
{
using kelvo::test::lv2::Instance;
using kelvo::test::lv2::OpenWindow;
using kelvo::test::lv2::ReportedValue;

constexpr int windowWidth = PluginEditor::windowWidth;
constexpr int windowHeight = PluginEditor::windowHeight;

/** A parameter's value as the plug-in holds it, from the state it saves. */
float heldValue (Instance& instance, const juce::String& id)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (block.fromBase64Encoding (instance.save()));
    const auto state = juce::ValueTree::readFromData (block.getData(), block.getSize());
    return static_cast<float> (state.getChildWithProperty ("id", id).getProperty ("value", std::nan ("")));
}

/** The last value of the property that the plug-in told the host in one run, if it did. */
std::optional<float> toldValue (const std::vector<ReportedValue>& told, const juce::String& property)
{
    std::optional<float> value;

    for (const auto& message : told)
        if (message.property == property)
            value = message.value;

    return value;
}

class HostedLv2Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (pointer.isAvailable()) << "the display has no test extension";
        ASSERT_TRUE (instance.isReady());
        layout.reset (dynamic_cast<PluginEditor*> (reference.createEditor()));
        ASSERT_NE (layout, nullptr);

        hostContent.setSize (windowWidth, windowHeight);
        hostWindow = std::make_unique<kelvo::test::TestWindow> (hostContent);
    }

    void TearDown() override
    {
        pointer.setSettling (nullptr);
        window.reset();
    }

    void openWindow()
    {
        window = std::make_unique<OpenWindow> (instance, hostWindow->getWindow(), juce::Rectangle<int> (windowWidth, windowHeight));
        ASSERT_TRUE (window->isOpen());

        // Each event reaches the plug-in's window in the host's idle time.
        pointer.setSettling ([this] (int milliseconds) { kelvo::test::lv2::runHostFor (*window, milliseconds); });
        ASSERT_TRUE (runHostUntil ([this] { return showsItsPaint(); })) << "the window shows nothing";
    }

    void closeWindow()
    {
        pointer.setSettling (nullptr);
        window.reset();
    }

    bool runHostUntil (const std::function<bool()>& isDone)
    {
        for (int waited = 0; ! isDone() && waited < 10000; waited += 10)
            kelvo::test::lv2::runHostFor (*window, 10);

        return isDone();
    }

    bool showsItsPaint() const
    {
        const auto topBarAt = [this] (int x) {
            return kelvo::test::displayedColourAt (window->onScreen ({ x, 3, 1, 1 }).getPosition()) == kelvo::test::topBarColour;
        };

        return topBarAt (4) && topBarAt (windowWidth - 5);
    }

    /** Where a control of the window is on the display; the plug-in's own editor lays it out. */
    juce::Point<int> onScreen (juce::Component& control) const
    {
        return window->onScreen (layout->getLocalArea (&control, control.getLocalBounds())).getCentre();
    }

    kelvo::test::ScreenPointer pointer;
    Instance instance;
    PluginProcessor reference;
    std::unique_ptr<PluginEditor> layout;
    juce::Component hostContent;
    std::unique_ptr<kelvo::test::TestWindow> hostWindow;
    std::unique_ptr<OpenWindow> window;
};

TEST_F (HostedLv2Window, KeepsAValueSetInTheWindowWhenTheHostRepeatsTheOneItKnewBefore)
{
    const juce::String id ("stereoThreshold");
    const auto property = kelvo::test::lv2::propertyOf (id);
    constexpr float hostsValue = -12.0f;

    // The host set the threshold and has run the plug-in since: both hold the same value.
    instance.sendSet (property, hostsValue);
    instance.run();
    ASSERT_FLOAT_EQ (heldValue (instance, id), hostsValue);

    // Moved in the window while the host runs nothing.
    openWindow();
    const auto knob = onScreen (*layout->getVisiblePanel().thresholdKnob);
    pointer.drag (knob, knob + juce::Point<int> (0, -40));
    ASSERT_TRUE (runHostUntil ([&] { return heldValue (instance, id) != hostsValue; })) << "the drag did not reach the plug-in";
    const auto edited = heldValue (instance, id);
    closeWindow();

    // Opened again, the window is handed what the host holds for the output port.
    openWindow();
    window->portEvent (property, hostsValue);
    kelvo::test::lv2::runHostFor (*window, 100);
    EXPECT_FLOAT_EQ (heldValue (instance, id), edited) << "the window took the host's old value";

    // And the plug-in is sent the value the host knew, with its next run.
    instance.sendSet (property, hostsValue);
    const auto told = instance.run();
    EXPECT_FLOAT_EQ (heldValue (instance, id), edited) << "the host's old value replaced the one set in the window";
    const auto toldThreshold = toldValue (told, property);
    ASSERT_TRUE (toldThreshold.has_value()) << "the host was not told the value set in the window";
    EXPECT_FLOAT_EQ (*toldThreshold, edited);

    // A value the host has not had before is a change of its own.
    constexpr float hostsNewValue = -30.0f;
    instance.sendSet (property, hostsNewValue);
    instance.run();
    EXPECT_FLOAT_EQ (heldValue (instance, id), hostsNewValue);
}
} // namespace
