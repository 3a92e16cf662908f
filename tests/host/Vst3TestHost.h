#pragma once

// A VST3 host of the tests' own, for what the framework's hosting hides: it opens the built
// bundle's module itself, sets up each instance's component and edit controller, hands the
// controller a component handler that records what the plug-in tells its host, and embeds the
// plug-in's view in a window of its own, with a run loop it services on its thread (which the
// plug-in then takes for its message thread).

#include "EmbeddingArea.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kelvo::test::vst3
{

namespace Vst = Steinberg::Vst;
namespace Linux = Steinberg::Linux;

/** An object of the host's that the test keeps where it outlives every plug-in object that
    holds it: it counts no references. */
template <typename Interface>
class HostObject : public Interface
{
public:
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** result) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Interface::iid.toTUID())
            || Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown::iid.toTUID()))
        {
            *result = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }

        *result = nullptr;
        return Steinberg::kNoInterface;
    }
};

/** The host's one run loop, which it gives every plug-in window: it watches the file descriptors
    that event handlers register and calls the handlers back on the host's (the test's) thread. */
class SharedRunLoop : public HostObject<Linux::IRunLoop>
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override;

    /** True while some event handler is registered: the plug-in is serviced. */
    bool hasEventHandlers() const noexcept { return ! registrations.empty(); }

    /** Calls back each handler whose descriptor can be read, after waiting up to `milliseconds`
        for one to become readable. */
    void service (int milliseconds);

private:
    struct Registration
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    bool isRegistered (const Registration& wanted) const;

    std::vector<Registration> registrations;
};

/** What an instance's controller told its host, in the order it did. */
struct Edit
{
    enum class Kind
    {
        begin,
        perform,
        end
    };

    Kind kind;
    Vst::ParamID id;
    double value; // a perform's value; 0 for a begin or an end
};

/** The host's side of one instance's controller: records every edit and counts the restarts it
    is asked for. Edits and restarts come on the plug-in's message thread, which is the host's
    thread only once a view is attached; so the records are guarded. */
class ComponentHandler : public HostObject<Vst::IComponentHandler>
{
public:
    Steinberg::tresult PLUGIN_API beginEdit (Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit (Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    /** Every edit so far, and forgets them. */
    std::vector<Edit> takeEdits();

    int latencyChanges() const noexcept { return latencyRestarts.load(); }

    /** Called from restartComponent, on the thread the plug-in called it on, with its flags. */
    std::function<void (Steinberg::int32)> onRestart;

private:
    void record (Edit edit);

    std::mutex lock;
    std::vector<Edit> edits;
    std::atomic<int> latencyRestarts { 0 };
};

/** The built bundle's module, entered and left as a host does. */
class BundleModule
{
public:
    BundleModule();
    ~BundleModule();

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
    explicit Instance (Steinberg::IPluginFactory& factory);
    ~Instance();

    bool isReady() const noexcept { return active; }

    /** The VST3 id under which the bundle publishes one of our parameter ids. */
    static Vst::ParamID idOf (const juce::String& id);

    /** Sets a parameter from the host's side, as a host's own control for it does. */
    void setFromHost (const juce::String& id, double normalisedValue);

    /** The value the controller gives the host for a parameter when asked. */
    double hostValueOf (const juce::String& id) const;

    /** Takes the component (and with it the processor's audio side) away, as a host does first
        when it removes a plug-in; the controller stays until `releaseController`. */
    void releaseComponent();

    /** Terminates and lets go of the controller: with the component gone, that destroys the
        processor, on the calling thread. */
    void releaseController();

    Steinberg::IPtr<Vst::IComponent> component;
    Steinberg::IPtr<Vst::IEditController> controller;
    ComponentHandler handler;

private:
    template <typename Interface>
    static Steinberg::IPtr<Interface> create (Steinberg::IPluginFactory& factory, const Steinberg::TUID classId);

    void disconnect();

    Steinberg::IPtr<Vst::IConnectionPoint> componentPoint;
    Steinberg::IPtr<Vst::IConnectionPoint> controllerPoint;
    bool active = false;
};

/** An instance's window, embedded in an area of a window of the host's on the display. */
class OpenWindow
{
public:
    OpenWindow (Instance& instance, SharedRunLoop& runLoop, juce::Component& hostWindow, juce::Rectangle<int> areaInHostWindow);
    ~OpenWindow();

    /** Removes the view and the area it was embedded in, as a host does when the plug-in is
        removed from the session or its window closed. */
    void close();

    bool isOpen() const noexcept { return view != nullptr; }

    /** The screen rectangle of a part of the plug-in's window. */
    juce::Rectangle<int> onScreen (juce::Rectangle<int> part) const;

private:
    /** The host's side of one plug-in window: it hands the view the shared run loop and takes
        the sizes the view asks for. */
    class Frame : public HostObject<Steinberg::IPlugFrame>
    {
    public:
        explicit Frame (SharedRunLoop& loop) : runLoop (loop) {}

        Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** result) override;

    private:
        SharedRunLoop& runLoop;
        bool confirming = false;
    };

    Frame frame;
    juce::Component& host;
    juce::Rectangle<int> area;
    std::unique_ptr<EmbeddingArea> embedding;
    Steinberg::IPtr<Steinberg::IPlugView> view;
    bool attached = false;
};

/** Runs the host on this thread for a while: its own messages and its run loop. */
void runHostFor (SharedRunLoop& runLoop, int milliseconds);

/** Runs the host until `isDone` or about ten seconds have passed; returns what `isDone` says.
    The limit only turns a hang into a failure. */
bool runHostUntil (SharedRunLoop& runLoop, const std::function<bool()>& isDone, int ceilingMilliseconds = 10000);

} // namespace kelvo::test::vst3
