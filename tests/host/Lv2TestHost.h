#pragma once

// An LV2 host of the tests' own, for what the framework's LV2 hosting hides: that one reads each
// parameter's lv2:default from the bundle's description and never sends a patch:Get, so through
// it a value the plug-in never reports still looks right. This host knows only what the plug-in
// writes on its output port, as a host that reads no defaults does. It opens the built bundle's
// library itself and drives it through the LV2 C interface: it instantiates the plug-in, connects
// its ports (the atom ports with buffers of the size the description declares), sends patch:Set
// and patch:Get on the input port, reads the patch:Set messages from the output port, saves and
// restores through the state interface, and opens the plug-in's window with instance access in a
// window of its own, calling the window's idle interface on its thread.

#include "EmbeddingArea.h"
#include "HostedBundles.h"

#include <juce_core/juce_core.h>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kelvo::test::lv2
{

/** The host's URI map, which it hands the plug-in and its window. */
class UridMap
{
public:
    UridMap();

    LV2_URID map (const char* uri);
    juce::String unmap (LV2_URID urid) const;

    LV2_URID_Map feature;

private:
    mutable std::mutex lock;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

/** The URI under which the bundle publishes one of our parameter ids. */
juce::String propertyOf (const juce::String& id);

/** The parameter id in a property URI the bundle publishes; empty for any other URI. */
juce::String idOfProperty (const juce::String& uri);

/** A patch:Set the plug-in wrote on its output port. */
struct ReportedValue
{
    juce::String property;
    float value;
};

/** One instance of the plug-in, instantiated and activated, with every port connected. */
class Instance
{
public:
    explicit Instance (double sampleRate = hostRate, int maxBlockLength = hostBlock);
    ~Instance();

    bool isReady() const noexcept { return handle != nullptr; }

    /** A patch:Set of a parameter (its property URI) to a value in real units, sent on the input
        port with the next run. */
    void sendSet (const juce::String& property, float value);

    /** A patch:Get sent with the next run: of one property, or with none, of everything. */
    void sendGet (const juce::String& property = {});

    /** Runs one block of silence with the messages sent since the last run; returns the patch:Set
        messages the plug-in wrote on its output port in that run, in their order. */
    std::vector<ReportedValue> run (int numFrames = hostBlock);

    /** Only the plug-in's run() of the next block, around which `counted` is called: the host's
        own work on the ports (writing the input sequence, reading the output) stays outside. */
    std::vector<ReportedValue> run (int numFrames, const std::function<void (const std::function<void()>&)>& counted);

    /** The plug-in's state as the state interface saves it: the framework's text. */
    juce::String save();

    /** Restores a state through the state interface; true when the plug-in reports success. */
    bool restore (const juce::String& stateText);

    LV2_Handle getHandle() const noexcept { return handle; }
    juce::DynamicLibrary& getLibrary() noexcept { return library; }
    UridMap& getUrids() noexcept { return urids; }
    uint32_t getOutputPortIndex() const noexcept { return outputPort.index; }

private:
    struct AtomPort
    {
        uint32_t index = 0;
        std::vector<uint64_t> buffer;
        uint32_t capacity = 0;

        LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (buffer.data()); }
    };

    struct Message
    {
        bool isGet;
        juce::String property;
        float value;
    };

    void writeInput();
    std::vector<ReportedValue> readOutput();

    UridMap urids;
    juce::DynamicLibrary library;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;

    int32_t maxBlockLength = 0;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature, optionsFeature, boundedBlockFeature;

    AtomPort inputPort, outputPort;
    std::vector<std::vector<float>> audioBuffers;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    std::vector<Message> queued;

    JUCE_DECLARE_NON_COPYABLE (Instance)
};

/** The plug-in's window, made by the bundle's UI with access to the instance and embedded at
    `areaInHostWindow` of a top-level window of the host's, as a host opens it; closed when this
    goes. The host gives the window its idle time on the calling thread (the message thread). */
class OpenWindow
{
public:
    OpenWindow (Instance& instance, juce::Component& hostWindow, juce::Rectangle<int> areaInHostWindow);
    ~OpenWindow();

    bool isOpen() const noexcept { return ui != nullptr; }

    /** The window's idle time: its messages and window events. */
    void idle();

    /** Hands the window a patch:Set, as a host hands a window what it holds for the plug-in's
        output port (port_event, in atom:eventTransfer). */
    void portEvent (const juce::String& property, float value);

    /** The screen rectangle of a part of the plug-in's window. */
    juce::Rectangle<int> onScreen (juce::Rectangle<int> part) const;

private:
    Instance& instance;
    juce::Component& host;
    juce::Rectangle<int> area;
    std::unique_ptr<EmbeddingArea> embedding;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle ui = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2_Feature mapFeature, parentFeature, instanceFeature, idleFeature;

    JUCE_DECLARE_NON_COPYABLE (OpenWindow)
};

/** Runs the host on this thread for a while: the window's idle time and the host's own messages. */
void runHostFor (OpenWindow& window, int milliseconds);

} // namespace kelvo::test::lv2
