/*
 * Hosts the plug-in's LV2 bundle for the tests: it reads the ports from the bundle's description
 * text, loads the bundle's library, instantiates the plug-in with a URID map and a maximum block
 * length, and connects every described port to a buffer of its own. Set and Get messages queued
 * with sendSet and sendGet are forged into the input atom sequence on the next run, and the
 * patch:Set objects the plug-in writes back are returned as reported values. save and restore pass
 * the state text through the plug-in's state interface under a single key. OpenWindow needs a
 * ready Instance and a host window that has a peer; it embeds the plug-in's window in an area of
 * that host window, drives it through its idle interface and forwards values to it as port events.
 */
#include "Lv2TestHost.h"

#include "MessageLoop.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <gtest/gtest.h>

#include <cstring>

namespace kelvo::test::lv2
{
namespace
{
    /** One port of the bundle's description. */
    struct PortEntry
    {
        // The port's lv2:index; rsz:minimumSize below reads as 0 when the block declares none.
        uint32_t index;
        juce::String symbol;
        bool isInput, isAudio, isAtom;
        uint32_t minimumSize;
    };

    /** The ports the description declares, read from its "lv2:port [ ... ] , [ ... ]" list. */
    std::vector<PortEntry> describedPorts()
    {
        // One entry for each port block that carries an lv2:index, in the order the description
        // lists them.
        std::vector<PortEntry> ports;
        // The list runs from the first "lv2:port [" to the first "] ;", so it holds only the port
        // blocks.
        const auto entries = lv2BundleDescription().fromFirstOccurrenceOf ("lv2:port [", false, false)
                                                   .upToFirstOccurrenceOf ("] ;", false, false);

        // Splitting on "]" leaves one port's properties in each token, with the ", [" separators
        // at the front; tokens without an index are skipped.
        for (const auto& block : juce::StringArray::fromTokens (entries, "]", ""))
        {
            if (! block.contains ("lv2:index"))
                continue;

            // Everything after the key, trimmed; getIntValue then reads only the leading number
            // and ignores whatever follows it.
            const auto valueAfter = [&block] (const char* key)
            {
                return block.fromFirstOccurrenceOf (key, false, false).trim();
            };

            // The symbol is the first quoted text after lv2:symbol.
            const auto symbol = valueAfter ("lv2:symbol").fromFirstOccurrenceOf ("\"", false, false)
                                                          .upToFirstOccurrenceOf ("\"", false, false);

            // Direction and kind are read from the presence of their class names anywhere in the
            // block.
            ports.push_back ({ static_cast<uint32_t> (valueAfter ("lv2:index").getIntValue()), symbol,
                               block.contains ("lv2:InputPort"), block.contains ("lv2:AudioPort"),
                               block.contains ("atom:AtomPort"),
                               static_cast<uint32_t> (valueAfter ("rsz:minimumSize").getIntValue()) });
        }

        return ports;
    }

    /** The plug-in's library in the built bundle. */
    juce::File bundleLibrary()
    {
        // Only the bundle's top directory is searched.
        const auto libraries = juce::File (KELVO_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.so");
        // No library, or more than one, gives an empty File, which the Instance constructor then
        // fails to open.
        return libraries.size() == 1 ? libraries.getFirst() : juce::File();
    }

    // The single key under which the state text is stored and retrieved. store and retrieve both
    // map it through the same UridMap, so the URID they compare against matches the one the
    // plug-in uses.
    const juce::String stateKey = juce::String (KELVO_LV2_URI) + ":StateString";

    /** Where the state interface's store and retrieve functions keep the state text. */
    struct StateHandle
    {
        // The map used to recognise the state key inside the plain function callbacks.
        UridMap& urids;
        std::string text;
        // Stays false until store sees the state key.
        bool found = false;
    };
} // namespace

//==============================================================================
UridMap::UridMap()
{
    // The feature hands out this object as its handle, so the map must stay where it is for as
    // long as the plug-in holds the feature.
    feature.handle = this;
    feature.map = [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<UridMap*> (self)->map (uri); };
}

// URIDs start at 1 and follow the order of first use, so the first URI gets 1 and the second gets
// 2. Mapping a URI again returns its existing URID, because emplace leaves an existing entry
// untouched. The lock lets the plug-in map from any thread.
LV2_URID UridMap::map (const char* uri)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto [entry, added] = ids.emplace (uri, static_cast<LV2_URID> (uris.size() + 1));

    if (added)
        uris.emplace_back (uri);

    return entry->second;
}

juce::String UridMap::unmap (LV2_URID urid) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // URID N is uris[N - 1]; 0 and any URID never handed out give an empty string.
    return urid >= 1 && urid <= uris.size() ? juce::String (uris[urid - 1]) : juce::String();
}

// A parameter id as the plug-in's property URI: the bundle URI, a colon, then the id.
juce::String propertyOf (const juce::String& id)
{
    return juce::String (KELVO_LV2_URI) + ":" + id;
}

juce::String idOfProperty (const juce::String& uri)
{
    const auto prefix = juce::String (KELVO_LV2_URI) + ":";
    // The reverse of propertyOf; a URI from outside the plug-in's prefix gives an empty id.
    return uri.startsWith (prefix) ? uri.substring (prefix.length()) : juce::String();
}

//==============================================================================
Instance::Instance (double sampleRate, int maxBlock) : maxBlockLength (maxBlock)
{
    // Each failure below is recorded and returns early, leaving handle null; the destructor, run,
    // save and restore all check for that.
    const auto file = bundleLibrary();

    if (! library.open (file.getFullPathName()))
    {
        ADD_FAILURE() << "cannot open the bundle's library " << file.getFullPathName();
        return;
    }

    using DescriptorFunction = const LV2_Descriptor* (*) (uint32_t);

    // Index 0 is the library's first plug-in, which must be the one this bundle declares.
    if (auto* entry = reinterpret_cast<DescriptorFunction> (library.getFunction ("lv2_descriptor")))
        descriptor = entry (0);

    if (descriptor == nullptr || std::strcmp (descriptor->URI, KELVO_LV2_URI) != 0)
    {
        ADD_FAILURE() << "the bundle's library describes no plug-in " << KELVO_LV2_URI;
        return;
    }

    // One option, maxBlockLength as an Int that points at the member, followed by the all-zero
    // entry that ends the list.
    options = { { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                  urids.map (LV2_ATOM__Int), &maxBlockLength },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    mapFeature = { LV2_URID__map, &urids.feature };
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    // The bounded block length feature carries no data: it only promises that no run is longer
    // than maxBlockLength.
    boundedBlockFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* const features[] = { &mapFeature, &optionsFeature, &boundedBlockFeature, nullptr };

    const auto bundlePath = juce::File (KELVO_LV2_BUNDLE).getFullPathName();
    handle = descriptor->instantiate (descriptor, sampleRate, bundlePath.toRawUTF8(), features);

    if (handle == nullptr)
    {
        ADD_FAILURE() << "the plug-in refused to be instantiated";
        return;
    }

    for (const auto& port : describedPorts())
    {
        if (port.isAudio)
        {
            // Each audio port gets a zeroed buffer of maxBlockLength samples.
            auto& buffer = audioBuffers.emplace_back (static_cast<size_t> (maxBlockLength), 0.0f);
            descriptor->connect_port (handle, port.index, buffer.data());
        }
        else if (port.isAtom)
        {
            // Exactly the size the description declares, so that the plug-in must fit in it.
            auto& atomPort = port.isInput ? inputPort : outputPort;
            // A declared size must leave room beyond the sequence header, or the plug-in could not
            // write a single event.
            EXPECT_GT (port.minimumSize, sizeof (LV2_Atom_Sequence)) << "no minimum size declared for port " << port.symbol;
            atomPort.index = port.index;
            atomPort.capacity = port.minimumSize;
            // Rounded up to whole 64-bit words, which keeps atoms 8-byte aligned: a minimum size
            // of 8193 gives 1025 words. capacity keeps the exact declared size.
            atomPort.buffer.assign ((port.minimumSize + 7) / 8, 0);
            descriptor->connect_port (handle, port.index, atomPort.buffer.data());
        }
        else if (port.symbol == "latency")
        {
            descriptor->connect_port (handle, port.index, &latency);
        }
        else if (port.symbol == "freeWheeling")
        {
            descriptor->connect_port (handle, port.index, &freeWheeling);
        }
        else if (port.symbol == "enabled")
        {
            descriptor->connect_port (handle, port.index, &enabled);
        }
        else
        {
            // Every described port must be connected, so an unknown one fails the test.
            ADD_FAILURE() << "the description declares a port this host does not know: " << port.symbol;
        }
    }

    EXPECT_EQ (audioBuffers.size(), 4u);
    EXPECT_FALSE (inputPort.buffer.empty() || outputPort.buffer.empty()) << "no atom ports";

    // activate is optional in the descriptor; run may be called only after it.
    if (descriptor->activate != nullptr)
        descriptor->activate (handle);
}

Instance::~Instance()
{
    if (handle == nullptr)
        return;

    // Deactivates before cleanup, the reverse of construction.
    if (descriptor->deactivate != nullptr)
        descriptor->deactivate (handle);

    descriptor->cleanup (handle);
}

void Instance::sendSet (const juce::String& property, float value)
{
    // Nothing reaches the plug-in until the next run, which sends every queued message once, in
    // order.
    queued.push_back ({ false, property, value });
}

void Instance::sendGet (const juce::String& property)
{
    queued.push_back ({ true, property, 0.0f });
}

std::vector<ReportedValue> Instance::run (int numFrames)
{
    // Without a wrapper the plug-in's run is simply called.
    return run (numFrames, [] (const std::function<void()>& plugInRun) { plugInRun(); });
}

// counted receives the call to the plug-in's run and must invoke it, so a caller can wrap that
// call alone and leave out the host's own work before and after it.
std::vector<ReportedValue> Instance::run (int numFrames, const std::function<void (const std::function<void()>&)>& counted)
{
    if (handle == nullptr || inputPort.buffer.empty() || outputPort.buffer.empty())
        return {};

    // The input sequence is rebuilt on every run, so messages sent in an earlier run are never
    // repeated.
    writeInput();

    // The host tells the plug-in how much room the output port has: the atom's size.
    auto* output = outputPort.sequence();
    // The plug-in replaces this Chunk with a Sequence; readOutput checks that it did.
    output->atom.type = urids.map (LV2_ATOM__Chunk);
    // The room left after the atom header: a capacity of 8192 gives 8184 bytes.
    output->atom.size = outputPort.capacity - static_cast<uint32_t> (sizeof (LV2_Atom));

    counted ([&] { descriptor->run (handle, static_cast<uint32_t> (numFrames)); });
    return readOutput();
}

void Instance::writeInput()
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.feature);
    // The forge writes no further than the declared capacity of the port.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputPort.buffer.data()), inputPort.capacity);

    LV2_Atom_Forge_Frame sequence;
    // A unit of 0 means event times are in frames.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    for (const auto& message : queued)
    {
        LV2_Atom_Forge_Frame object;
        // Every message is stamped at frame 0, the start of the block.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, urids.map (message.isGet ? LV2_PATCH__Get : LV2_PATCH__Set));

        // With an empty property the message carries no patch:property key.
        if (message.property.isNotEmpty())
        {
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, urids.map (message.property.toRawUTF8()));
        }

        if (! message.isGet)
        {
            lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, message.value);
        }

        lv2_atom_forge_pop (&forge, &object);
    }

    // Closing the sequence fixes its size in the header.
    lv2_atom_forge_pop (&forge, &sequence);
    queued.clear();
}

std::vector<ReportedValue> Instance::readOutput()
{
    std::vector<ReportedValue> reported;
    const auto* output = outputPort.sequence();

    // Any other type means the plug-in left the host's Chunk in place.
    if (output->atom.type != urids.map (LV2_ATOM__Sequence))
    {
        ADD_FAILURE() << "the plug-in wrote no sequence on its output port";
        return reported;
    }

    // The URIDs are mapped once, before the loop over the events.
    const auto setType = urids.map (LV2_PATCH__Set), objectType = urids.map (LV2_ATOM__Object);
    const auto propertyKey = urids.map (LV2_PATCH__property), valueKey = urids.map (LV2_PATCH__value);
    const auto uridType = urids.map (LV2_ATOM__URID), floatType = urids.map (LV2_ATOM__Float);

    LV2_ATOM_SEQUENCE_FOREACH (output, event)
    {
        // Events that are not objects, and objects other than patch:Set, are ignored.
        if (event->body.type != objectType)
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        if (object->body.otype != setType)
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // Keys that the object lacks leave their pointers null; the argument list ends with 0.
        lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);

        // A malformed Set fails the test, but the events after it are still read.
        if (property == nullptr || property->type != uridType || value == nullptr || value->type != floatType)
        {
            ADD_FAILURE() << "a patch:Set without a URID property and a float value";
            continue;
        }

        // The full property URI is returned; idOfProperty turns it back into an id.
        reported.push_back ({ urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body),
                              reinterpret_cast<const LV2_Atom_Float*> (value)->body });
    }

    return reported;
}

juce::String Instance::save()
{
    // The state interface is found through the plug-in's extension data, if it has any.
    const auto* state = descriptor != nullptr && descriptor->extension_data != nullptr
                            ? static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface))
                            : nullptr;

    if (state == nullptr || handle == nullptr)
    {
        ADD_FAILURE() << "the plug-in has no state interface";
        return {};
    }

    StateHandle saved { urids, {} };
    // Accepts every key and reports success, keeping only the state text and ignoring type and
    // flags.
    const auto store = [] (LV2_State_Handle where, uint32_t key, const void* value, size_t size, uint32_t,
                           uint32_t) -> LV2_State_Status
    {
        auto& into = *static_cast<StateHandle*> (where);

        if (key == into.urids.map (stateKey.toRawUTF8()))
        {
            // The text with its terminating null.
            into.text.assign (static_cast<const char*> (value), size > 0 ? size - 1 : 0);
            into.found = true;
        }

        return LV2_STATE_SUCCESS;
    };

    // Saved as plain portable data, with no extra features.
    EXPECT_EQ (state->save (handle, store, &saved, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr), LV2_STATE_SUCCESS);
    EXPECT_TRUE (saved.found) << "the plug-in saved no state text";
    // Empty when the plug-in stored no state text.
    return juce::String::fromUTF8 (saved.text.data(), static_cast<int> (saved.text.size()));
}

bool Instance::restore (const juce::String& stateText)
{
    const auto* state = descriptor != nullptr && descriptor->extension_data != nullptr
                            ? static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface))
                            : nullptr;

    if (state == nullptr || handle == nullptr)
    {
        ADD_FAILURE() << "the plug-in has no state interface";
        return false;
    }

    // The copy lives until restore returns, which covers every retrieve call.
    StateHandle stored { urids, stateText.toStdString() };
    const auto retrieve = [] (LV2_State_Handle from, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
    {
        auto& in = *static_cast<StateHandle*> (from);

        // Any key other than the state key is reported as absent.
        if (key != in.urids.map (stateKey.toRawUTF8()))
            return nullptr;

        *size = in.text.size() + 1;
        *type = in.urids.map (LV2_ATOM__String);
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        // The size counts the terminating null, matching what store strips off.
        return in.text.c_str();
    };

    // True only when the plug-in reports success; a refused state gives false.
    return state->restore (handle, retrieve, &stored, 0, nullptr) == LV2_STATE_SUCCESS;
}

//==============================================================================
OpenWindow::OpenWindow (Instance& instanceToShow, juce::Component& hostWindow, juce::Rectangle<int> areaInHostWindow)
    : instance (instanceToShow),
      host (hostWindow),
      area (areaInHostWindow),
      embedding (std::make_unique<EmbeddingArea> (hostWindow.getPeer()->getNativeHandle(), areaInHostWindow))
{
    using DescriptorFunction = const LV2UI_Descriptor* (*) (uint32_t);

    // The window's descriptor comes from the same library as the processor, and index 0 is its
    // first window.
    if (auto* entry = reinterpret_cast<DescriptorFunction> (instance.getLibrary().getFunction ("lv2ui_descriptor")))
        descriptor = entry (0);

    // The window also needs an instantiated processor, since it reaches it through instance
    // access.
    if (descriptor == nullptr || ! instance.isReady())
    {
        ADD_FAILURE() << "the bundle's library has no window";
        return;
    }

    // The instance's own map, so that URIDs agree between the window and the processor.
    mapFeature = { LV2_URID__map, &instance.getUrids().feature };
    parentFeature = { LV2_UI__parent, embedding->getNativeHandle() };
    instanceFeature = { LV2_INSTANCE_ACCESS_URI, instance.getHandle() };
    idleFeature = { LV2_UI__idleInterface, nullptr };
    const LV2_Feature* const features[] = { &mapFeature, &parentFeature, &instanceFeature, &idleFeature, nullptr };

    // The plug-in's window talks to its processor directly and writes nothing to the host.
    const auto write = [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {};
    LV2UI_Widget widget = nullptr;
    // This object is passed as the controller; the widget handed back is not used afterwards.
    ui = descriptor->instantiate (descriptor, KELVO_LV2_URI, juce::File (KELVO_LV2_BUNDLE).getFullPathName().toRawUTF8(), write,
                                  this, &widget, features);
    EXPECT_NE (ui, nullptr) << "the plug-in made no window";

    if (descriptor->extension_data != nullptr)
        idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));

    // Without an idle interface, idle() does nothing and the window is never driven.
    EXPECT_NE (idleInterface, nullptr) << "the window has no idle interface";
}

OpenWindow::~OpenWindow()
{
    // The plug-in's window is cleaned up before the area it is embedded in goes.
    if (ui != nullptr)
        descriptor->cleanup (ui);

    embedding.reset();
}

void OpenWindow::idle()
{
    // Both a window and an idle interface are needed to drive it.
    if (ui != nullptr && idleInterface != nullptr)
        idleInterface->idle (ui);
}

// Hands the window a patch:Set as if the host were forwarding it from the processor's output port.
void OpenWindow::portEvent (const juce::String& property, float value)
{
    if (ui == nullptr || descriptor->port_event == nullptr)
        return;

    auto& urids = instance.getUrids();
    // 32 words, 256 bytes, are enough for one object holding a URID and a float.
    std::vector<uint64_t> buffer (32, 0);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.feature);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (buffer.data()), buffer.size() * sizeof (uint64_t));

    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
    lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
    lv2_atom_forge_urid (&forge, urids.map (property.toRawUTF8()));
    lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
    lv2_atom_forge_float (&forge, value);
    lv2_atom_forge_pop (&forge, &object);

    const auto* atom = reinterpret_cast<const LV2_Atom*> (buffer.data());
    // The size is the atom header plus its body, in the eventTransfer format of the output port.
    descriptor->port_event (ui, instance.getOutputPortIndex(), static_cast<uint32_t> (sizeof (LV2_Atom) + atom->size),
                            urids.map (LV2_ATOM__eventTransfer), atom);
}

juce::Rectangle<int> OpenWindow::onScreen (juce::Rectangle<int> part) const
{
    // part is in the plug-in window's coordinates: {4,3,1,1} in an area at (0,0) of a host at
    // (100,200) gives (104,203).
    return part + area.getPosition() + host.getScreenPosition();
}

void runHostFor (OpenWindow& window, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    // A do-while, so even 0 milliseconds gives one idle call and one pass of the message loop.
    do
    {
        window.idle();
        runMessageLoopFor (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

} // namespace kelvo::test::lv2
