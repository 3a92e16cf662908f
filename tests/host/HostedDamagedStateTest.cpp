// Damaged states through the built bundles, as a host hands them over from a damaged project.
// Whatever a restore takes, the plug-in's next save must read back in a fresh instance as the same
// values, and that instance must save the same bytes again: otherwise the user's settings are lost
// at the next session load, and every state saved after it the same way.

#include "HostedBundles.h"
#include "HostileStates.h"
#include "ParameterIds.h"

#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

namespace
{
using kelvo::test::Format;

/** One instance of a built bundle in the framework's host, prepared to play. */
class Instance
{
public:
    explicit Instance (Format kindIn) : kind (kindIn), plugin (kelvo::test::loadBundle (kindIn))
    {
        if (plugin.instance == nullptr)
            return;

        plugin.instance->setPlayConfigDetails (2, 2, kelvo::test::hostRate, kelvo::test::hostBlock);
        plugin.instance->prepareToPlay (kelvo::test::hostRate, kelvo::test::hostBlock);

        for (const auto* id : kelvo::test::parameterIds)
            hosted.push_back (kelvo::test::findHostedParameter (*plugin.instance, kind, id));
    }

    ~Instance()
    {
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
    }

    bool isLoaded() const
    {
        return plugin.instance != nullptr
               && std::find (hosted.begin(), hosted.end(), nullptr) == hosted.end();
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock state;
        plugin.instance->getStateInformation (state);
        return state;
    }

    /** Restores a host's saved state. The block processed after it brings the host's view of the
        parameters up to date: an LV2 host hears of them only through the plug-in's output port. */
    void restore (const juce::MemoryBlock& hostState)
    {
        plugin.instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        processOneSilentBlock();
    }

    void processOneSilentBlock() { kelvo::test::processSilentBlock (*plugin.instance); }

    /** The 34 parameter values as the host sees them, in the order of parameterIds. */
    std::vector<float> values() const
    {
        std::vector<float> result;

        for (const auto* parameter : hosted)
            result.push_back (parameter->getValue());

        return result;
    }

    void setReal (const juce::String& id, float value) { kelvo::test::setHostedValue (*plugin.instance, kind, id, value); }

    const Format kind;

private:
    kelvo::test::LoadedPlugin plugin;
    std::vector<juce::AudioProcessorParameter*> hosted;
};

/** What a restore did, and what broke the rule, if anything did. */
struct Verdict
{
    bool changed = false;
    juce::String fault; // empty while the rule holds
};

/** The id of a parameter for which a saved state holds a value off the parameter's steps (in the
    child the framework binds to it: the last that carries its id), or an empty string. */
juce::String parameterSavedOffItsStep (Format kind, const juce::MemoryBlock& hostState)
{
    static PluginProcessor reference;
    const auto state = kelvo::test::pluginStateInHostState (kind, hostState);

    for (auto* each : reference.getParameters())
    {
        const auto& parameter = dynamic_cast<const juce::RangedAudioParameter&> (*each);
        juce::ValueTree bound;

        for (const auto& child : state)
            if (child.getProperty ("id").toString() == parameter.paramID)
                bound = child;

        const auto saved = static_cast<float> (bound.getProperty ("value"));

        if (parameter.convertFrom0to1 (parameter.convertTo0to1 (saved)) != saved)
            return parameter.paramID;
    }

    return {};
}

/** Restores `damaged` into `restored` and checks the rule every restore keeps: either nothing
    changes, or the next save, given to `fresh` (which holds a fresh instance's state), gives the
    same values there, and `fresh` saves the same bytes it was given. The next save must also hold
    every value on its parameter's steps, as the parameter uses it: an instance that has moved a
    parameter before (as `fresh` may have, when it is reused) keeps a value between the steps
    in the tree as it came, and would save it again unchanged. */
Verdict restoreAndReopen (Instance& restored, Instance& fresh, const juce::MemoryBlock& damaged)
{
    const auto before = restored.save();
    const auto valuesBefore = restored.values();
    restored.restore (damaged);
    const auto saved = restored.save();

    if (saved == before)
        return { false, restored.values() == valuesBefore ? juce::String() : juce::String ("the values changed, the state did not") };

    const auto freshBefore = fresh.save();
    fresh.restore (saved);
    const auto resaved = fresh.save();

    if (resaved == freshBefore)
        return { true, "a fresh instance refuses the next save" };

    if (fresh.values() != restored.values())
        return { true, "a fresh instance reads other values from the next save" };

    if (resaved != saved)
        return { true, "a fresh instance given the next save saves other bytes (" + juce::String (saved.getSize())
                           + " bytes given, " + juce::String (resaved.getSize()) + " saved)" };

    if (const auto id = parameterSavedOffItsStep (restored.kind, saved); id.isNotEmpty())
        return { true, "the next save holds " + id + " off its steps" };

    return { true, {} };
}

juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

//==============================================================================
/** One damage to the plug-in's own state (its tree, as its getStateInformation writes it): a name
    or a text holding bytes that are not valid UTF-8, or a value between its parameter's steps. */
struct DamageCase
{
    const char* description;
    std::map<juce::String, double> values; // set before the bytes are damaged
    const char* spot;                      // damaged at its first occurrence in the bytes; null for none
    int offset;                            // the byte of the spot that is replaced
    const char* replacement;               // the bytes put in its place
    bool taken;
    std::map<juce::String, double> saved; // when taken: what the next save holds for those parameters
};

std::ostream& operator<< (std::ostream& os, const DamageCase& c)
{
    return os << c.description;
}

/** Every parameter at its default and the preset name "My Preset", with the case's values and its
    damage. */
juce::MemoryBlock damagedPluginState (const DamageCase& c)
{
    PluginProcessor processor;
    auto state = processor.getState().copyState();
    state.setProperty ("presetName", "My Preset", nullptr);

    // Removed first: setProperty keeps a value within a double's epsilon of the new one.
    for (const auto& [id, value] : c.values)
    {
        auto child = state.getChildWithProperty ("id", id);
        child.removeProperty ("value", nullptr);
        child.setProperty ("value", value, nullptr);
    }

    const auto bytes = bytesOf (state);

    if (c.spot == nullptr)
        return bytes;

    const std::string original (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto at = original.find (c.spot);

    if (at == std::string::npos)
    {
        ADD_FAILURE() << "no \"" << c.spot << "\" in the state";
        return {};
    }

    auto damaged = original;
    damaged.replace (at + static_cast<size_t> (c.offset), 1, c.replacement);
    return { damaged.data(), damaged.size() };
}

/** A test's name by its format and its row of the table. */
template <typename Param>
std::string formatAndRow (const ::testing::TestParamInfo<Param>& each)
{
    return (std::get<0> (each.param) == Format::vst3 ? std::string ("VST3_") : std::string ("LV2_"))
           + std::to_string (each.index);
}

class DamagedState : public ::testing::TestWithParam<std::tuple<Format, DamageCase>>
{
};

TEST_P (DamagedState, IsRefusedOrSavedSoThatAFreshInstanceReadsItBack)
{
    const auto& [kind, c] = GetParam();
    Instance restored (kind);
    Instance fresh (kind);
    ASSERT_TRUE (restored.isLoaded() && fresh.isLoaded());

    // Off the state's values, so that a state that got through shows. The ratio and the make-up
    // stand where a value between their steps snaps to, moved there as by any earlier use: the
    // framework then sees no change and leaves the restored tree as it came.
    for (const auto& [id, value] : { std::pair { "sideThreshold", -12.0f }, { "midAttack", 20.0f }, { "curve", 0.0f },
                                     { "stereoRatio", 10.0f }, { "stereoMakeUp", 2.0f } })
        restored.setReal (id, value);

    restored.processOneSilentBlock();
    restored.setReal ("stereoMakeUp", 1.0f);
    restored.processOneSilentBlock();

    const auto damaged = kelvo::test::withPluginStateText (kind, restored.save(), damagedPluginState (c).toBase64Encoding());
    const auto verdict = restoreAndReopen (restored, fresh, damaged);

    EXPECT_TRUE (verdict.fault.isEmpty()) << verdict.fault;
    EXPECT_EQ (verdict.changed, c.taken) << (c.taken ? "refused" : "taken");

    const auto saved = kelvo::test::pluginStateInHostState (kind, restored.save());

    for (const auto& [id, value] : c.saved)
    {
        const auto held = static_cast<double> (saved.getChildWithProperty ("id", id).getProperty ("value"));
        EXPECT_EQ (held, value) << id << " holds " << juce::String (held, 12);
    }
}

const DamageCase damageCases[] = {
    { "presetName's p flipped to 0xf0", {}, "presetName", 0, "\xf0", false, {} },
    { "a PARAM type name that starts with a 4-byte lead", {}, "PARAM", 0, "\xf0", false, {} },
    { "a child's value name that starts with a 3-byte lead", {}, "value", 0, "\xe0", false, {} },
    { "an id whose t has its high bit set", {}, "stereoRatio", 8, "\xf4", false, {} },
    { "a preset name whose y has its high bit set", {}, "My Preset", 1, "\xf9", false, {} },
    { "a child's value name with an overlong u", {}, "value", 3, "\xc1\xb5", false, {} },
    { "ratio 10.0000047, between two steps", { { "stereoRatio", 10.0000047 } }, nullptr, 0, "", true,
      { { "stereoRatio", 10.0 } } },
    { "make-up 1.0029, between two steps", { { "stereoMakeUp", 1.0029 } }, nullptr, 0, "", true,
      { { "stereoMakeUp", 1.0 } } },
    { "a switch at 1e-19, within a double's epsilon of its step", { { "midSideProcess", 1.0e-19 } }, nullptr, 0, "",
      true, { { "midSideProcess", 0.0 } } },
};

INSTANTIATE_TEST_SUITE_P (Bundles, DamagedState,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2), ::testing::ValuesIn (damageCases)),
                          formatAndRow<DamagedState::ParamType>);

//==============================================================================
/** One damage to a state's bytes: one bit flipped, or one byte replaced by another value. */
struct Damage
{
    size_t position;
    uint8_t newByte;
};

/** For every byte of `bytes`, one flip of a random bit and one replacement by a random other value. */
std::vector<Damage> everySingleByteDamage (const juce::MemoryBlock& bytes, std::mt19937& random)
{
    std::vector<Damage> damages;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        const auto byte = static_cast<uint8_t> (bytes[i]);
        damages.push_back ({ i, static_cast<uint8_t> (byte ^ (1u << (random() % 8))) });
        damages.push_back ({ i, static_cast<uint8_t> (byte + 1 + random() % 255) });
    }

    return damages;
}

juce::MemoryBlock withDamage (const juce::MemoryBlock& bytes, const Damage& damage)
{
    auto damaged = bytes;
    damaged[damage.position] = static_cast<char> (damage.newByte);
    return damaged;
}

class DamagedStateSweep : public ::testing::TestWithParam<Format>
{
};

TEST_P (DamagedStateSweep, EverySingleByteDamageIsRefusedOrSavedSoThatAFreshInstanceReadsItBack)
{
    const auto kind = GetParam();
    Instance restored (kind);
    Instance fresh (kind);
    ASSERT_TRUE (restored.isLoaded() && fresh.isLoaded());

    // Every value at its default, as the damage finds it: a value damaged to a point between its
    // steps then snaps to where the parameter already stands.
    const auto pristine = restored.save();
    ASSERT_EQ (fresh.save(), pristine);

    // The bytes the format's wrapper hands the plug-in (the VST3 wrapper's own data after ours),
    // and for LV2 the state text too, whose damage the wrapper decodes into other bytes.
    const auto text = kelvo::test::pluginStateText (kind, pristine);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (bytes.fromBase64Encoding (text));

    constexpr unsigned int seed = 20240611;
    std::mt19937 random (seed);
    std::vector<std::pair<juce::String, juce::MemoryBlock>> damaged;

    for (const auto& damage : everySingleByteDamage (bytes, random))
        damaged.emplace_back ("byte " + juce::String (damage.position) + " -> " + juce::String (damage.newByte),
                              kelvo::test::withPluginStateText (kind, pristine, withDamage (bytes, damage).toBase64Encoding()));

    // An LV2 host keeps the text in its own description of the plug-in: each of its characters
    // in turn replaced by another the text can hold (a digit of the byte count by a digit, a
    // base64 digit by a base64 digit), which the wrapper decodes into other bytes.
    if (kind == Format::lv2)
    {
        const juce::String countDigits ("0123456789");
        const juce::String base64Digits (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
        const auto dot = text.indexOfChar ('.');

        for (int i = 0; i < text.length(); ++i)
        {
            if (i == dot)
                continue;

            const auto& digits = i < dot ? countDigits : base64Digits;
            const auto replaced = (digits.indexOfChar (text[i]) + 1 + static_cast<int> (random() % static_cast<unsigned int> (digits.length() - 1)))
                                  % digits.length();
            damaged.emplace_back ("text character " + juce::String (i) + " -> " + juce::String::charToString (digits[replaced]),
                                  kelvo::test::withPluginStateText (kind, pristine, text.replaceSection (i, 1, juce::String::charToString (digits[replaced]))));
        }
    }

    ASSERT_GE (damaged.size(), 1000u);
    int numTaken = 0;
    juce::StringArray faults;

    for (const auto& [what, state] : damaged)
    {
        const auto verdict = restoreAndReopen (restored, fresh, state);

        if (verdict.fault.isNotEmpty())
            faults.add (what + ": " + verdict.fault);

        if (! verdict.changed)
            continue;

        ++numTaken;

        // Back to a fresh instance's state for the next case; the reset is checked, so that a
        // reused instance cannot pass for a fresh one.
        for (auto* instance : { &restored, &fresh })
        {
            instance->restore (pristine);
            ASSERT_EQ (instance->save(), pristine) << "after " << what << ", the reset failed";
        }
    }

    EXPECT_TRUE (faults.isEmpty()) << faults.size() << " of " << damaged.size() << " damaged states (seed " << seed
                                   << ", " << numTaken << " taken) break the rule, the first:\n"
                                   << faults.joinIntoString ("\n", 0, 20);
    EXPECT_GT (numTaken, 0) << "no damaged state was taken: the sweep shows nothing";
}

INSTANTIATE_TEST_SUITE_P (Bundles, DamagedStateSweep, ::testing::Values (Format::vst3, Format::lv2), kelvo::test::formatName);

//==============================================================================
/** A state past the limits of a state, or holding what a preset file cannot, made from the
    plug-in's own (every parameter at its default, the preset name "My Preset"); and the largest
    state the limits allow. */
struct OversizedCase
{
    const char* description;
    std::function<juce::MemoryBlock (juce::ValueTree)> make;
    bool taken;
};

std::ostream& operator<< (std::ostream& os, const OversizedCase& c)
{
    return os << c.description;
}

class OversizedState : public ::testing::TestWithParam<std::tuple<Format, OversizedCase>>
{
};

TEST_P (OversizedState, IsRefusedWholeUnlessWithinTheLimitsOfAState)
{
    const auto& [kind, c] = GetParam();
    Instance restored (kind);
    Instance fresh (kind);
    ASSERT_TRUE (restored.isLoaded() && fresh.isLoaded());

    restored.setReal ("sideThreshold", -12.0f);
    restored.processOneSilentBlock();

    PluginProcessor source;
    auto state = source.getState().copyState();
    state.setProperty ("presetName", "My Preset", nullptr);

    const auto hostState = kelvo::test::withPluginStateText (kind, restored.save(), c.make (state).toBase64Encoding());
    const auto verdict = restoreAndReopen (restored, fresh, hostState);

    EXPECT_TRUE (verdict.fault.isEmpty()) << verdict.fault;
    EXPECT_EQ (verdict.changed, c.taken) << (c.taken ? "refused" : "taken");
}

namespace hostile = kelvo::test::hostile;

const OversizedCase oversizedCases[] = {
    { "a property named \"a b\", which a preset file cannot hold",
      [] (auto s) { s.setProperty ("a b", 1, nullptr); return hostile::streamOf (s); }, false },
    { "a text of 1.1 MB", [] (auto s) { return hostile::withLongText (s, 1100000); }, false },
    { "a name of 20 MB", [] (auto s) { return hostile::withLongName (s, 20000000); }, false },
    { "100,000 extra properties on the root", [] (auto s) { return hostile::withExtraRootProperties (s, 100000); }, false },
    { "every limit of a state at once", [] (auto s) { return hostile::streamOf (hostile::largestAcceptedState (s)); }, true },
};

INSTANTIATE_TEST_SUITE_P (Bundles, OversizedState,
                          ::testing::Combine (::testing::Values (Format::vst3, Format::lv2), ::testing::ValuesIn (oversizedCases)),
                          formatAndRow<OversizedState::ParamType>);
} // namespace
