// Change gestures of a parameter as its listeners and the host hear them. Two sources can hold a
// gesture of one parameter at once (a control held while a preset loads, two controls on one
// parameter), each beginning and ending its own: the host hears one gesture, from the first
// begin to the last end, and never one begun inside another of the same parameter.

#include "ParameterChange.h"
#include "controls/NamedCases.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kelvo::test::parameterOf;

/** A begin or an end of a gesture of one parameter, as called or as heard: "+ratio", "-ratio". */
using Call = std::string;

/** What a parameter's own listeners and the processor's listeners (the host's wrapper) hear of
    the gestures of the processor's parameters, each in the order it hears them. */
class GestureHearing : private juce::AudioProcessorListener,
                       private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureHearing (PluginProcessor& processorToHear) : processor (processorToHear)
    {
        processor.addListener (this);

        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureHearing() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);

        processor.removeListener (this);
    }

    std::vector<Call> byTheHost() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return host;
    }

    std::vector<Call> byTheParameters() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return parameters;
    }

private:
    void add (std::vector<Call>& heard, int index, bool starting)
    {
        const auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*processor.getParameters()[index]);
        const std::lock_guard<std::mutex> lock (mutex);
        heard.push_back ((starting ? "+" : "-") + parameter.getParameterID().toStdString());
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (host, index, true); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (host, index, false); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void parameterGestureChanged (int index, bool starting) override { add (parameters, index, starting); }
    void parameterValueChanged (int, float) override {}

    PluginProcessor& processor;
    mutable std::mutex mutex;
    std::vector<Call> host, parameters;
};

/** Makes the calls, "+id" a beginChangeGesture and "-id" an endChangeGesture of the parameter. */
void call (PluginProcessor& processor, const std::vector<Call>& calls)
{
    for (const auto& c : calls)
    {
        auto& parameter = parameterOf (processor, c.substr (1));

        if (c[0] == '+')
            parameter.beginChangeGesture();
        else
            parameter.endChangeGesture();
    }
}

struct GestureCase
{
    const char* name;
    std::vector<Call> calls;
    std::vector<Call> heard;
    bool endsWithoutABegin = false;
};

void PrintTo (const GestureCase& c, std::ostream* os) { *os << c.name; }

class NestedGestures : public ::testing::TestWithParam<GestureCase>
{
protected:
    PluginProcessor processor;
};

TEST_P (NestedGestures, ReachTheListenersAndTheHostAsOneGesture)
{
    const auto& c = GetParam();

   #if JUCE_DEBUG
    // The framework asserts, as it always did, at an end that no begin opened.
    if (c.endsWithoutABegin)
        GTEST_SKIP() << "an unmatched end asserts in a debug build";
   #endif

    GestureHearing hearing (processor);
    call (processor, c.calls);

    EXPECT_EQ (hearing.byTheHost(), c.heard);
    EXPECT_EQ (hearing.byTheParameters(), c.heard);
}

INSTANTIATE_TEST_SUITE_P (
    Table, NestedGestures,
    ::testing::Values (
        GestureCase { "OneInsideAnother", { "+stereoRatio", "+stereoRatio", "-stereoRatio", "-stereoRatio" },
                      { "+stereoRatio", "-stereoRatio" } },
        GestureCase { "ThreeDeep",
                      { "+stereoRatio", "+stereoRatio", "+stereoRatio", "-stereoRatio", "-stereoRatio", "-stereoRatio" },
                      { "+stereoRatio", "-stereoRatio" } },
        GestureCase { "ANewOneAfterNestedOnesEnded",
                      { "+stereoRatio", "+stereoRatio", "-stereoRatio", "-stereoRatio", "+stereoRatio", "-stereoRatio" },
                      { "+stereoRatio", "-stereoRatio", "+stereoRatio", "-stereoRatio" } },
        GestureCase { "AnotherParametersGestureInsideStaysItsOwn",
                      { "+stereoRatio", "+stereoThreshold", "+stereoRatio",
                        "-stereoRatio", "-stereoThreshold", "-stereoRatio" },
                      { "+stereoRatio", "+stereoThreshold", "-stereoThreshold", "-stereoRatio" } },
        // An end that no begin opened is heard, as it always was, and leaves no count behind.
        GestureCase { "AnExtraEndAfterNestedOnes",
                      { "+stereoRatio", "+stereoRatio", "-stereoRatio", "-stereoRatio", "-stereoRatio" },
                      { "+stereoRatio", "-stereoRatio", "-stereoRatio" }, true },
        GestureCase { "NestedOnesAfterAnEndWithoutABegin",
                      { "-stereoRatio", "+stereoRatio", "+stereoRatio", "-stereoRatio", "-stereoRatio" },
                      { "-stereoRatio", "+stereoRatio", "-stereoRatio" }, true }),
    kelvo::test::CaseName {});

TEST (NestedGesturesOnTwoThreads, AreHeardAsWholeGesturesOneAfterAnother)
{
    // Each thread holds gestures of the same parameter, now and then one inside another of its
    // own, while the other thread does the same: the listeners must hear begins and ends in turn.
    PluginProcessor processor;
    GestureHearing hearing (processor);
    auto& ratio = parameterOf (processor, "stereoRatio");

    constexpr int gesturesPerThread = 5000;
    std::atomic<int> ready { 0 };

    const auto holdGestures = [&] {
        ++ready;

        while (ready.load() < 2)
            std::this_thread::yield();

        for (int i = 0; i < gesturesPerThread; ++i)
        {
            ratio.beginChangeGesture();

            if (i % 3 == 0)
            {
                ratio.beginChangeGesture();
                ratio.endChangeGesture();
            }

            ratio.endChangeGesture();
        }
    };

    std::thread first (holdGestures), second (holdGestures);
    first.join();
    second.join();

    const auto heard = hearing.byTheHost();
    ASSERT_FALSE (heard.empty());
    ASSERT_EQ (heard.size() % 2, 0u);

    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ (heard[i], i % 2 == 0 ? "+stereoRatio" : "-stereoRatio") << "at " << i << " of " << heard.size();

    EXPECT_EQ (hearing.byTheParameters(), heard);
}
} // namespace
