// Two instances of the built VST3 bundle with their windows open, in a host that gives every
// plug-in window the same run loop, as Ardour does. A plug-in's framework has its timers, its
// messages and its X events serviced by that run loop only, through the event handler it
// registers there once the first window is attached: closing one window must leave the other's
// serviced, and closing the last must leave nothing registered.
//
// The test is the host here: it opens the bundle's module, sets up each instance's component and
// edit controller, embeds the views in two areas of a window of its own and runs the run loop on
// its thread, which the plug-in then takes for its message thread.

#include "EmbeddingArea.h"
#include "HostedBundles.h"
#include "HostedWindow.h"
#include "MessageLoop.h"
#include "gui/DisplayCapture.h"
#include "gui/ImageProbe.h"
#include "gui/TestWindow.h"

#include "editor/PluginEditor.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using Steinberg::kInvalidArgument;
using Steinberg::kNoInterface;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Steinberg::tresult;
namespace Linux = Steinberg::Linux;
namespace Vst = Steinberg::Vst;

using kelvo::test::displayedColourAt;
using kelvo::test::topBarColour;
constexpr int windowWidth = PluginEditor::windowWidth;
constexpr int windowHeight = PluginEditor::windowHeight;

/** The stereo panel's threshold knob in the window (the panel's default mode). */
const juce::Rectangle<int> thresholdKnobArea { 150, 104, 67, 67 };

/** An object of the host's that the test keeps on its stack, where it outlives every plug-in
    object that holds it: it counts no references. */
template <typename Interface>
class HostObject : public Interface
{
public:
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }

    tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** result) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Interface::iid.toTUID())
            || Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown::iid.toTUID()))
        {
            *result = static_cast<Interface*> (this);
            return kResultOk;
        }

        *result = nullptr;
        return kNoInterface;
    }
};

/** The host's one run loop, which it gives every plug-in window: it watches the file descriptors
    that event handlers register and calls the handlers back on the host's (the test's) thread. */
class SharedRunLoop : public HostObject<Linux::IRunLoop>
{
public:
    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        registrations.push_back ({ handler, fd });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        registrations.erase (std::remove_if (registrations.begin(), registrations.end(),
                                             [handler] (const auto& r) { return r.handler == handler; }),
                             registrations.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override
    {
        ADD_FAILURE() << "the plug-in asked for a timer, which this run loop does not run";
        return Steinberg::kNotImplemented;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return Steinberg::kNotImplemented; }

    /** True while some event handler is registered: the plug-in is serviced. */
    bool hasEventHandlers() const noexcept { return ! registrations.empty(); }

    /** Calls back each handler whose descriptor can be read, after waiting up to `milliseconds`
        for one to become readable. */
    void service (int milliseconds)
    {
        // A handler may register or unregister while it is called back: the set is taken first,
        // and a registration gone meanwhile is skipped.
        const auto watched = registrations;
        std::vector<pollfd> descriptors;

        for (const auto& r : watched)
            descriptors.push_back ({ r.fd, POLLIN, 0 });

        if (poll (descriptors.data(), descriptors.size(), milliseconds) <= 0)
            return;

        for (size_t i = 0; i < watched.size(); ++i)
            if ((descriptors[i].revents & POLLIN) != 0 && isRegistered (watched[i]))
                watched[i].handler->onFDIsSet (watched[i].fd);
    }

private:
    struct Registration
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    bool isRegistered (const Registration& wanted) const
    {
        return std::any_of (registrations.begin(), registrations.end(), [&] (const auto& r) {
            return r.handler == wanted.handler && r.fd == wanted.fd;
        });
    }

    std::vector<Registration> registrations;
};

/** The host's side of one plug-in window: it hands the view the shared run loop and takes the
    sizes the view asks for. */
class HostFrame : public HostObject<Steinberg::IPlugFrame>
{
public:
    explicit HostFrame (SharedRunLoop& loop) : runLoop (loop) {}

    tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;

        // Confirmed to the view, as the SDK's workflow asks; once, since the view may ask again
        // from inside onSize.
        if (! confirming)
        {
            const juce::ScopedValueSetter<bool> inside (confirming, true);
            view->onSize (newSize);
        }

        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** result) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid.toTUID()))
            return runLoop.queryInterface (wanted, result);

        return HostObject::queryInterface (wanted, result);
    }

private:
    SharedRunLoop& runLoop;
    bool confirming = false;
};

/** Notes the restarts an instance asks of its host. */
class ComponentHandler : public HostObject<Vst::IComponentHandler>
{
public:
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }

    tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
    {
        if ((flags & Vst::kLatencyChanged) != 0)
            ++latencyChanges;

        return kResultOk;
    }

    int latencyChanges = 0;
};

/** The bundle's module, entered and left as a host does. */
class BundleModule
{
public:
    BundleModule()
    {
        const juce::File bundle (KELVO_VST3_BUNDLE);
        const auto folders = bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux");

        if (folders.size() != 1 || ! library.open (folders[0].getChildFile (bundle.getFileNameWithoutExtension() + ".so").getFullPathName()))
        {
            ADD_FAILURE() << "cannot open the module of " << bundle.getFullPathName();
            return;
        }

        using Entry = bool (*) (void*);
        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*) ();
        const auto enter = reinterpret_cast<Entry> (library.getFunction ("ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory"));

        entered = enter != nullptr && enter (library.getNativeHandle());

        if (entered && getFactory != nullptr)
            factory = Steinberg::owned (getFactory());

        EXPECT_TRUE (factory != nullptr);
    }

    ~BundleModule()
    {
        factory = nullptr;

        if (entered)
            if (const auto leave = reinterpret_cast<bool (*)()> (library.getFunction ("ModuleExit")))
                leave();

        library.close();
    }

    Steinberg::IPtr<Steinberg::IPluginFactory> factory;

private:
    juce::DynamicLibrary library;
    bool entered = false;
};

/** One instance: its component and edit controller made by the factory, connected to each other,
    the controller reporting to the instance's own handler, and the component active. */
class Instance
{
public:
    explicit Instance (Steinberg::IPluginFactory& factory)
    {
        Steinberg::PClassInfo info;

        for (Steinberg::int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                component = create<Vst::IComponent> (factory, info.cid);

        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return;

        Steinberg::TUID controllerClass;

        if (component->getControllerClassId (controllerClass) != kResultOk)
            return;

        controller = create<Vst::IEditController> (factory, controllerClass);

        if (controller == nullptr || controller->initialize (nullptr) != kResultOk)
            return;

        componentPoint = Steinberg::FUnknownPtr<Vst::IConnectionPoint> (component);
        controllerPoint = Steinberg::FUnknownPtr<Vst::IConnectionPoint> (controller);
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
        controller->setComponentHandler (&handler);

        Steinberg::FUnknownPtr<Vst::IAudioProcessor> processor (component);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, kelvo::test::hostBlock, kelvo::test::hostRate };
        active = processor->setupProcessing (setup) == kResultOk && component->setActive (true) == kResultOk;
    }

    ~Instance()
    {
        if (active)
            component->setActive (false);

        if (controllerPoint != nullptr)
        {
            controller->setComponentHandler (nullptr);
            controllerPoint->disconnect (componentPoint);
            componentPoint->disconnect (controllerPoint);
        }

        if (controller != nullptr)
            controller->terminate();

        if (component != nullptr)
            component->terminate();
    }

    bool isReady() const noexcept { return active; }

    /** Sets a parameter from the host's side, as a host's own control for it does. */
    void setFromHost (const juce::String& id, double normalisedValue)
    {
        const auto vst3Id = static_cast<Vst::ParamID> (kelvo::test::hostIdFor (kelvo::test::Format::vst3, id).getLargeIntValue());
        controller->setParamNormalized (vst3Id, normalisedValue);
    }

    Steinberg::IPtr<Vst::IComponent> component;
    Steinberg::IPtr<Vst::IEditController> controller;
    ComponentHandler handler;

private:
    template <typename Interface>
    static Steinberg::IPtr<Interface> create (Steinberg::IPluginFactory& factory, const Steinberg::TUID classId)
    {
        Interface* made = nullptr;

        if (factory.createInstance (classId, Interface::iid.toTUID(), reinterpret_cast<void**> (&made)) != kResultOk)
            return {};

        return Steinberg::owned (made);
    }

    Steinberg::IPtr<Vst::IConnectionPoint> componentPoint;
    Steinberg::IPtr<Vst::IConnectionPoint> controllerPoint;
    bool active = false;
};

/** An instance's window, embedded in an area of a window of the host's on the display. */
class OpenWindow
{
public:
    OpenWindow (Instance& instance, SharedRunLoop& runLoop, juce::Component& hostWindow, juce::Rectangle<int> areaInHostWindow)
        : frame (runLoop),
          host (hostWindow),
          area (areaInHostWindow),
          embedding (std::make_unique<kelvo::test::EmbeddingArea> (hostWindow.getPeer()->getNativeHandle(), areaInHostWindow))
    {
        view = Steinberg::owned (instance.controller->createView (Vst::ViewType::kEditor));

        if (view == nullptr)
        {
            ADD_FAILURE() << "the instance made no view";
            return;
        }

        view->setFrame (&frame);
        attached = view->attached (embedding->getNativeHandle(), Steinberg::kPlatformTypeX11EmbedWindowID) == kResultTrue;
        EXPECT_TRUE (attached);
    }

    ~OpenWindow() { close(); }

    /** Removes the view and the area it was embedded in, as a host does when the plug-in is
        removed from the session. */
    void close()
    {
        if (view != nullptr)
        {
            if (attached)
                view->removed();

            view->setFrame (nullptr);
            view = nullptr;
        }

        embedding.reset();
    }

    /** The screen rectangle of a part of the plug-in's window. */
    juce::Rectangle<int> onScreen (juce::Rectangle<int> part) const
    {
        return part + area.getPosition() + host.getScreenPosition();
    }

private:
    HostFrame frame;
    juce::Component& host;
    juce::Rectangle<int> area;
    std::unique_ptr<kelvo::test::EmbeddingArea> embedding;
    Steinberg::IPtr<Steinberg::IPlugView> view;
    bool attached = false;
};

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

    /** Runs the host on this thread for a while: its own messages and its run loop. */
    void runHostFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        do
        {
            runLoop.service (2);
            kelvo::test::runMessageLoopFor (1);
        } while (juce::Time::getMillisecondCounter() < end);
    }

    /** Runs the host until `isDone` or about ten seconds have passed; returns what `isDone` says.
        The limit only turns a hang into a failure. */
    template <typename Condition>
    bool runHostUntil (Condition isDone)
    {
        for (int waited = 0; ! isDone() && waited < 10000; waited += 10)
            runHostFor (10);

        return isDone();
    }

    /** Chooses an oversampling that changes the instance's latency and runs the host until the
        instance reports the change: a timer of the plug-in's sees the new choice, and the
        framework tells the host from a message. */
    bool latencyChangeReachesTheHost (Instance& instance, int oversamplingChoice)
    {
        const auto reportedBefore = instance.handler.latencyChanges;
        instance.setFromHost ("oversampling", oversamplingChoice / 3.0);
        return runHostUntil ([&] { return instance.handler.latencyChanges > reportedBefore; });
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

