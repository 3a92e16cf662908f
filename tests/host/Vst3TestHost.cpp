/*
 * Implements the tests' own VST3 host. SharedRunLoop polls the file descriptors that plug-in
 * handlers register and calls them back on the test's thread. ComponentHandler records the
 * controller's edits under a lock. BundleModule enters the bundle's Linux library and takes its
 * factory. Each Instance is made from that factory, and an OpenWindow attaches that instance's
 * controller view to an embedding area, with the shared loop handed over through its frame.
 * Teardown runs in reverse: the view is removed before its frame is cleared, the component is
 * deactivated and disconnected before it is terminated, and the factory is released before
 * ModuleExit.
 */
#include "Vst3TestHost.h"

#include "HostedBundles.h"
#include "MessageLoop.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace kelvo::test::vst3
{

using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Steinberg::tresult;

//==============================================================================
tresult PLUGIN_API SharedRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // A null handler is refused here rather than stored, since service would later call through
    // it.
    if (handler == nullptr)
        return kInvalidArgument;

    // A handler that registers several descriptors gets one entry per descriptor, and each entry
    // is polled.
    registrations.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API SharedRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    if (handler == nullptr)
        return kInvalidArgument;

    // Drops every entry of this handler, whatever its descriptor, so one call undoes all of its
    // registrations.
    registrations.erase (std::remove_if (registrations.begin(), registrations.end(),
                                         [handler] (const auto& r) { return r.handler == handler; }),
                         registrations.end());
    return kResultTrue;
}

tresult PLUGIN_API SharedRunLoop::registerTimer (Linux::ITimerHandler*, Linux::TimerInterval)
{
    // ADD_FAILURE marks the test failed but lets it go on, so the plug-in still gets its
    // kNotImplemented answer.
    ADD_FAILURE() << "the plug-in asked for a timer, which this run loop does not run";
    return Steinberg::kNotImplemented;
}

tresult PLUGIN_API SharedRunLoop::unregisterTimer (Linux::ITimerHandler*)
{
    // No failure here: since registerTimer never registers anything, there is nothing to undo.
    return Steinberg::kNotImplemented;
}

void SharedRunLoop::service (int milliseconds)
{
    // A handler may register or unregister while it is called back: the set is taken first, and
    // a registration gone meanwhile is skipped.
    const auto watched = registrations;
    // The descriptors are built in the same order as `watched`, so the revents of entry i belong
    // to watched[i].
    std::vector<pollfd> descriptors;

    for (const auto& r : watched)
        descriptors.push_back ({ r.fd, POLLIN, 0 });

    // poll returns 0 on timeout and -1 on error, and both skip the callbacks. With no
    // registrations it just waits out `milliseconds`, which still paces runHostFor.
    if (poll (descriptors.data(), descriptors.size(), milliseconds) <= 0)
        return;

    // The check runs against the live list, so a handler that an earlier callback in this pass
    // unregistered is not called.
    for (size_t i = 0; i < watched.size(); ++i)
        if ((descriptors[i].revents & POLLIN) != 0 && isRegistered (watched[i]))
            watched[i].handler->onFDIsSet (watched[i].fd);
}

// Both the handler and the descriptor must match, so a handler that re-registered on another
// descriptor is not called for the old one.
bool SharedRunLoop::isRegistered (const Registration& wanted) const
{
    return std::any_of (registrations.begin(), registrations.end(),
                        [&] (const auto& r) { return r.handler == wanted.handler && r.fd == wanted.fd; });
}

//==============================================================================
tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID id)
{
    record ({ Edit::Kind::begin, id, 0.0 });
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue value)
{
    record ({ Edit::Kind::perform, id, value });
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID id)
{
    record ({ Edit::Kind::end, id, 0.0 });
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (Steinberg::int32 flags)
{
    // The count is raised before onRestart runs, so a callback that reads latencyChanges already
    // sees this restart.
    if ((flags & Vst::kLatencyChanged) != 0)
        ++latencyRestarts;

    if (onRestart != nullptr)
        onRestart (flags);

    return kResultOk;
}

std::vector<Edit> ComponentHandler::takeEdits()
{
    // Hands back the list and empties it under one lock, so an edit recorded at the same moment
    // lands in this batch or the next and is never lost.
    const std::lock_guard<std::mutex> guard (lock);
    return std::exchange (edits, {});
}

void ComponentHandler::record (Edit edit)
{
    const std::lock_guard<std::mutex> guard (lock);
    edits.push_back (edit);
}

//==============================================================================
BundleModule::BundleModule()
{
    // The module is expected at Contents/<folder ending -linux>/<bundle name>.so. Exactly one such
    // folder is accepted; none or several counts as a failure.
    const juce::File bundle (KELVO_VST3_BUNDLE);
    const auto folders = bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux");

    if (folders.size() != 1
        || ! library.open (folders[0].getChildFile (bundle.getFileNameWithoutExtension() + ".so").getFullPathName()))
    {
        ADD_FAILURE() << "cannot open the module of " << bundle.getFullPathName();
        return;
    }

    using Entry = bool (*) (void*);
    using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*) ();
    const auto enter = reinterpret_cast<Entry> (library.getFunction ("ModuleEntry"));
    const auto getFactory = reinterpret_cast<GetFactory> (library.getFunction ("GetPluginFactory"));

    // ModuleEntry is called only if the library exports it, and `entered` records its success so
    // that ModuleExit is called only after a successful entry.
    entered = enter != nullptr && enter (library.getNativeHandle());

    // owned adopts the reference that GetPluginFactory returns without adding another.
    if (entered && getFactory != nullptr)
        factory = Steinberg::owned (getFactory());

    EXPECT_TRUE (factory != nullptr);
}

BundleModule::~BundleModule()
{
    // The factory is let go before ModuleExit and before the library closes, because its code
    // lives in that library.
    factory = nullptr;

    if (entered)
        if (const auto leave = reinterpret_cast<bool (*)()> (library.getFunction ("ModuleExit")))
            leave();

    library.close();
}

//==============================================================================
Instance::Instance (Steinberg::IPluginFactory& factory)
{
    Steinberg::PClassInfo info;

    // Takes the first class whose category is the audio effect class; the loop stops as soon as a
    // component exists.
    for (Steinberg::int32 i = 0; i < factory.countClasses() && component == nullptr; ++i)
        if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            component = create<Vst::IComponent> (factory, info.cid);

    // Each early return leaves `active` false, so isReady reports the failure, and the destructor
    // still releases whatever was made.
    if (component == nullptr || component->initialize (nullptr) != kResultOk)
        return;

    Steinberg::TUID controllerClass;

    if (component->getControllerClassId (controllerClass) != kResultOk)
        return;

    controller = create<Vst::IEditController> (factory, controllerClass);

    if (controller == nullptr || controller->initialize (nullptr) != kResultOk)
        return;

    // Connected in both directions, so messages can flow from component to controller and back.
    componentPoint = Steinberg::FUnknownPtr<Vst::IConnectionPoint> (component);
    controllerPoint = Steinberg::FUnknownPtr<Vst::IConnectionPoint> (controller);
    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);
    // The handler counts no references, so it must outlive the controller's use of it;
    // releaseController clears it before terminating.
    controller->setComponentHandler (&handler);

    Steinberg::FUnknownPtr<Vst::IAudioProcessor> processor (component);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, hostBlock, hostRate };
    // `active` is true only when both the processing setup and the activation succeed.
    active = processor->setupProcessing (setup) == kResultOk && component->setActive (true) == kResultOk;
}

Instance::~Instance()
{
    // Component first, then controller, the order the header gives for removing a plug-in.
    releaseComponent();
    releaseController();
}

Vst::ParamID Instance::idOf (const juce::String& id)
{
    return static_cast<Vst::ParamID> (hostIdFor (Format::vst3, id).getLargeIntValue());
}

void Instance::setFromHost (const juce::String& id, double normalisedValue)
{
    controller->setParamNormalized (idOf (id), normalisedValue);
}

double Instance::hostValueOf (const juce::String& id) const
{
    return controller->getParamNormalized (idOf (id));
}

void Instance::disconnect()
{
    // Either release may come first; once the pointers are cleared, a second call does nothing.
    if (controllerPoint == nullptr)
        return;

    controllerPoint->disconnect (componentPoint);
    componentPoint->disconnect (controllerPoint);
    controllerPoint = nullptr;
    componentPoint = nullptr;
}

void Instance::releaseComponent()
{
    if (component == nullptr)
        return;

    // setActive(false) is sent only to a component that was activated.
    if (active)
        component->setActive (false);

    active = false;
    // Disconnected before terminate, so neither side messages a terminated peer.
    disconnect();
    component->terminate();
    component = nullptr;
}

void Instance::releaseController()
{
    if (controller == nullptr)
        return;

    // The handler is cleared before termination, so nothing the controller does while terminating
    // reaches this host's records.
    controller->setComponentHandler (nullptr);
    disconnect();
    controller->terminate();
    controller = nullptr;
}

template <typename Interface>
Steinberg::IPtr<Interface> Instance::create (Steinberg::IPluginFactory& factory, const Steinberg::TUID classId)
{
    Interface* made = nullptr;

    // On failure an empty pointer is returned; on success owned adopts the one reference
    // createInstance handed out.
    if (factory.createInstance (classId, Interface::iid.toTUID(), reinterpret_cast<void**> (&made)) != kResultOk)
        return {};

    return Steinberg::owned (made);
}

//==============================================================================
tresult PLUGIN_API OpenWindow::Frame::resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Confirmed to the view, as the SDK's workflow asks; once, since the view may ask again from
    // inside onSize.
    if (! confirming)
    {
        // The setter puts `confirming` back to false on leaving the block, so a later, separate
        // resize is confirmed again.
        const juce::ScopedValueSetter<bool> inside (confirming, true);
        view->onSize (newSize);
    }

    // A nested request made from inside onSize is accepted without calling onSize again.
    return kResultTrue;
}

tresult PLUGIN_API OpenWindow::Frame::queryInterface (const Steinberg::TUID wanted, void** result)
{
    // The view asks its frame for IRunLoop, and the shared loop answers. Every other id goes to
    // HostObject, which knows only IPlugFrame and FUnknown.
    if (Steinberg::FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid.toTUID()))
        return runLoop.queryInterface (wanted, result);

    return HostObject::queryInterface (wanted, result);
}

OpenWindow::OpenWindow (Instance& instance, SharedRunLoop& runLoop, juce::Component& hostWindow,
                        juce::Rectangle<int> areaInHostWindow)
    : frame (runLoop),
      host (hostWindow),
      area (areaInHostWindow),
      embedding (std::make_unique<EmbeddingArea> (hostWindow.getPeer()->getNativeHandle(), areaInHostWindow))
{
    view = Steinberg::owned (instance.controller->createView (Vst::ViewType::kEditor));

    if (view == nullptr)
    {
        ADD_FAILURE() << "the instance made no view";
        return;
    }

    // The frame is set before attaching, so while it attaches the view can already reach the run
    // loop and ask for sizes.
    view->setFrame (&frame);
    // `attached` records success so that close calls removed() only on a view that was attached.
    attached = view->attached (embedding->getNativeHandle(), Steinberg::kPlatformTypeX11EmbedWindowID) == kResultTrue;
    EXPECT_TRUE (attached);
}

OpenWindow::~OpenWindow()
{
    close();
}

void OpenWindow::close()
{
    if (view != nullptr)
    {
        if (attached)
            view->removed();

        view->setFrame (nullptr);
        view = nullptr;
    }

    // The embedding area goes last, after the view has left the native window it was given.
    embedding.reset();
}

juce::Rectangle<int> OpenWindow::onScreen (juce::Rectangle<int> part) const
{
    // Example: a part at (10, 20), the area at (100, 50), and the host window at screen (300, 200)
    // give (410, 270).
    return part + area.getPosition() + host.getScreenPosition();
}

//==============================================================================
void runHostFor (SharedRunLoop& runLoop, int milliseconds)
{
    // do-while runs at least one pass, even for zero milliseconds.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    do
    {
        // One pass waits up to 2 ms on the run loop and then 1 ms on messages, so each pass takes
        // about 3 ms or more.
        runLoop.service (2);
        runMessageLoopFor (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

bool runHostUntil (SharedRunLoop& runLoop, const std::function<bool()>& isDone, int ceilingMilliseconds)
{
    // `waited` counts 10 ms slices rather than the clock, so the real time can exceed the ceiling.
    // The default 10000 allows at most 1000 slices.
    for (int waited = 0; ! isDone() && waited < ceilingMilliseconds; waited += 10)
        runHostFor (runLoop, 10);

    // isDone is asked once more, so the result reflects the state after the last slice.
    return isDone();
}

} // namespace kelvo::test::vst3
