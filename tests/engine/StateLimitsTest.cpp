// What a host's state may hold: up to each limit of a state it is taken, one past it the state is
// refused as a whole, and a name that a preset file could not hold is refused too. Neither a
// refused state nor the checks may cost more than the bytes: a state far past the limits, such
// as a host's project with a huge name in it, is refused as soon as its size is seen.

#include "HostileStates.h"
#include "engine/PluginProcessor.h"
#include "engine/ValueTreeStreamCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace
{
using namespace kelvo::test::hostile;

int depthOf (const juce::ValueTree& tree)
{
    auto deepestChild = 0;

    for (const auto& child : tree)
        deepestChild = std::max (deepestChild, depthOf (child));

    return 1 + deepestChild;
}

/** The stream of the largest state the limits allow, which stands at every one of them. */
juce::MemoryBlock streamAtEveryLimit (const juce::ValueTree& state)
{
    const auto largest = largestAcceptedState (state);
    EXPECT_EQ (depthOf (largest), limits::maxDepth);
    EXPECT_EQ (countTrees (largest), limits::maxTrees);
    EXPECT_EQ (countProperties (largest), limits::maxProperties);

    auto stream = streamOf (largest);
    EXPECT_EQ (stream.getSize(), limits::maxStreamBytes);
    return stream;
}

/** Hangs a chain of empty trees under the root so that the deepest is at `levels` (the root's
    level is 1). */
void deepenTo (juce::ValueTree& root, int levels)
{
    auto parent = root;

    for (int level = 2; level <= levels; ++level)
    {
        juce::ValueTree child ("level");
        parent.appendChild (child, nullptr);
        parent = child;
    }
}

/** Adds empty trees under the root until there are `total` trees in all. */
void growToTrees (juce::ValueTree& root, int total)
{
    for (auto count = countTrees (root); count < total; ++count)
        root.appendChild (juce::ValueTree ("extra"), nullptr);
}

/** Gives the root `count` properties in all. */
void growRootToProperties (juce::ValueTree& root, int count)
{
    for (auto i = root.getNumProperties(); i < count; ++i)
        root.setProperty ("p" + juce::String (i), i, nullptr);
}

/** Adds trees of up to 200 properties until the whole tree holds `total`. */
void growToProperties (juce::ValueTree& root, int total)
{
    for (auto missing = total - countProperties (root); missing > 0;)
    {
        juce::ValueTree extra ("extra");

        for (int i = 0; i < 200 && missing > 0; ++i, --missing)
            extra.setProperty ("p" + juce::String (i), i, nullptr);

        root.appendChild (extra, nullptr);
    }
}

/** The state's stream with texts added until it is `bytes` long. */
juce::MemoryBlock streamOfSize (juce::ValueTree state, size_t bytes)
{
    growStreamTo (state, bytes);
    auto stream = streamOf (state);
    EXPECT_EQ (stream.getSize(), bytes);
    return stream;
}

struct StateCase
{
    const char* description;
    std::function<juce::MemoryBlock (juce::ValueTree)> make; // from a state the plug-in saved
    bool taken;
};

/** A state the plug-in saved, changed. */
template <typename Change>
std::function<juce::MemoryBlock (juce::ValueTree)> changed (Change change)
{
    return [change] (juce::ValueTree state)
    {
        change (state);
        return streamOf (state);
    };
}

std::ostream& operator<< (std::ostream& os, const StateCase& c)
{
    return os << c.description;
}

class HostStateLimits : public ::testing::TestWithParam<StateCase>
{
protected:
    static juce::MemoryBlock stateOf (PluginProcessor& target)
    {
        juce::MemoryBlock block;
        target.getStateInformation (block);
        return block;
    }
};

TEST_P (HostStateLimits, StateUpToEachLimitIsTakenAndPastItRefusedWhole)
{
    const auto& c = GetParam();

    PluginProcessor source;
    source.getState().state.setProperty ("presetName", "Base", nullptr);
    const auto stream = c.make (source.getState().copyState());

    EXPECT_EQ (qo::isReadableValueTreeStream (stream.getData(), stream.getSize()), c.taken);

    PluginProcessor target;
    target.getState().getParameter ("stereoRatio")->setValueNotifyingHost (0.5f);
    const auto before = stateOf (target);
    target.setStateInformation (stream.getData(), static_cast<int> (stream.getSize()));

    // Taken, the state is the plug-in's own and its next save writes it as it came; refused,
    // nothing changed.
    EXPECT_EQ (stateOf (target), c.taken ? stream : before);
}

INSTANTIATE_TEST_SUITE_P (
    Engine, HostStateLimits,
    ::testing::Values (
        StateCase { "trees 32 levels deep", changed ([] (auto& s) { deepenTo (s, limits::maxDepth); }), true },
        StateCase { "trees 33 levels deep", changed ([] (auto& s) { deepenTo (s, limits::maxDepth + 1); }), false },
        StateCase { "4096 trees in all", changed ([] (auto& s) { growToTrees (s, limits::maxTrees); }), true },
        StateCase { "4097 trees in all", changed ([] (auto& s) { growToTrees (s, limits::maxTrees + 1); }), false },
        StateCase { "256 properties on the root", changed ([] (auto& s) { growRootToProperties (s, limits::maxPropertiesPerTree); }), true },
        StateCase { "257 properties on the root", changed ([] (auto& s) { growRootToProperties (s, limits::maxPropertiesPerTree + 1); }), false },
        StateCase { "8192 properties in all", changed ([] (auto& s) { growToProperties (s, limits::maxProperties); }), true },
        StateCase { "8193 properties in all", changed ([] (auto& s) { growToProperties (s, limits::maxProperties + 1); }), false },
        StateCase { "a text of 32 KiB", [] (auto s) { return withLongText (s, (int) limits::maxTextBytes); }, true },
        StateCase { "a text of 32 KiB and a byte", [] (auto s) { return withLongText (s, (int) limits::maxTextBytes + 1); }, false },
        StateCase { "the 1.1 MB text that once saved a preset too large to load", [] (auto s) { return withLongText (s, 1100000); }, false },
        StateCase { "a name of 32 KiB", [] (auto s) { return withLongName (s, (int) limits::maxTextBytes); }, true },
        StateCase { "a name of 32 KiB and a byte", [] (auto s) { return withLongName (s, (int) limits::maxTextBytes + 1); }, false },
        StateCase { "a name of 20 MB", [] (auto s) { return withLongName (s, 20000000); }, false },
        StateCase { "binary data of 32 KiB", changed ([] (auto& s) { s.setProperty ("b", juce::MemoryBlock (limits::maxTextBytes, true), nullptr); }), true },
        StateCase { "binary data of 32 KiB and a byte", changed ([] (auto& s) { s.setProperty ("b", juce::MemoryBlock (limits::maxTextBytes + 1, true), nullptr); }), false },
        StateCase { "a stream of 256 KiB", [] (auto s) { return streamOfSize (s, limits::maxStreamBytes); }, true },
        StateCase { "a stream of 256 KiB and a byte", [] (auto s) { return streamOfSize (s, limits::maxStreamBytes + 1); }, false },
        StateCase { "100,000 extra properties on the root", [] (auto s) { return withExtraRootProperties (s, 100000); }, false },
        StateCase { "every limit at once", [] (auto s) { return streamAtEveryLimit (s); }, true },
        StateCase { "a property named with every character a preset file can hold", changed ([] (auto& s) { s.setProperty ("_Az:09.-", 1, nullptr); }), true },
        StateCase { "a property named \"a b\", which a preset file cannot hold", changed ([] (auto& s) { s.setProperty ("a b", 1, nullptr); }), false },
        StateCase { "a property name starting with a digit", changed ([] (auto& s) { s.setProperty ("1a", 1, nullptr); }), false },
        StateCase { "a property name with a quote", changed ([] (auto& s) { s.setProperty ("a\"b", 1, nullptr); }), false },
        StateCase { "a property name outside ASCII", changed ([] (auto& s) { s.setProperty (juce::String::fromUTF8 ("caf\xc3\xa9"), 1, nullptr); }), false },
        StateCase { "a child's type \"a<b\"", changed ([] (auto& s) { s.appendChild (juce::ValueTree ("a<b"), nullptr); }), false }),
    [] (const ::testing::TestParamInfo<StateCase>& each) { return std::to_string (each.index); });

} // namespace
