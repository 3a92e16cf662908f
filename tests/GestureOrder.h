#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace kelvo::test
{

/** One thing a parameter's host hears of, in the order it hears it: a change gesture beginning
    or ending, or a new value. */
struct GestureStep
{
    enum class Kind
    {
        begin,
        change,
        end
    };

    Kind kind;
    juce::String id;
};

/** Success when every id of `changedIds` changes at least once, every change lies inside a
    gesture of its own parameter (after its begin, before its end), no gesture begins while one
    of the same parameter is open, and every gesture that begins ends. A failure lists the steps. */
::testing::AssertionResult changesLieInsideGestures (const std::vector<GestureStep>& steps,
                                                     const juce::StringArray& changedIds);

} // namespace kelvo::test
