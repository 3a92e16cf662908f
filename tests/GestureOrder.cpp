/*
 * Checks a recorded sequence of gesture steps against the order a host expects.
 * changesLieInsideGestures asks firstFaultIn for the first broken rule and, when there is one,
 * reports it together with the whole sequence as written by describe. firstFaultIn walks the steps
 * once, tracking which ids have a gesture open and which have changed, and then checks for
 * gestures left open and for required ids that never changed.
 */
#include "GestureOrder.h"

#include <set>

namespace kelvo::test
{
namespace
{
    juce::String describe (const std::vector<GestureStep>& steps)
    {
        juce::StringArray words;

        for (const auto& step : steps)
        {
            const auto* kind = step.kind == GestureStep::Kind::begin ? "begin "
                               : step.kind == GestureStep::Kind::end ? "end "
                                                                     : "change ";
            words.add (kind + step.id);
        }

        // An empty sequence reads "nothing", so a failure message never ends in an empty list.
        return words.isEmpty() ? juce::String ("nothing") : words.joinIntoString (", ");
    }

    /** The first fault in the order of the steps, or "" when there is none. */
    juce::String firstFaultIn (const std::vector<GestureStep>& steps, const juce::StringArray& changedIds)
    {
        // `open` holds the ids whose gesture has begun but not ended; being a set, it gives each
        // id at most one open gesture, which is why a second begin is a fault.
        std::set<juce::String> open, changed;

        for (const auto& step : steps)
        {
            const auto isOpen = open.count (step.id) > 0;

            switch (step.kind)
            {
                case GestureStep::Kind::begin:
                    if (isOpen)
                        return "a gesture of " + step.id + " begins inside another";

                    open.insert (step.id);
                    break;

                case GestureStep::Kind::change:
                    if (! isOpen)
                        return step.id + " changes outside a gesture";

                    changed.insert (step.id);
                    break;

                case GestureStep::Kind::end:
                    if (! isOpen)
                        return "a gesture of " + step.id + " ends without having begun";

                    open.erase (step.id);
                    break;
            }
        }

        // Only the first open id in the set's sorted order is named: with "b" and "a" both left
        // open, the message names "a".
        if (! open.empty())
            return "a gesture of " + *open.begin() + " never ends";

        for (const auto& id : changedIds)
            if (changed.count (id) == 0)
                return id + " never changes";

        return {};
    }
} // namespace

::testing::AssertionResult changesLieInsideGestures (const std::vector<GestureStep>& steps,
                                                     const juce::StringArray& changedIds)
{
    const auto fault = firstFaultIn (steps, changedIds);

    if (fault.isEmpty())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << fault << " in: " << describe (steps);
}

} // namespace kelvo::test
