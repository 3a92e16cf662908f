/*
 * Checks `kelvo::fixScalePointValues`, which rewrites the `rdf:value` of each LV2 scale point in
 * Turtle text. The tests build the same parameter block twice with `choiceBlock`, once with the
 * written values and once with the expected ones. Because only the values differ, any other change
 * to the text fails the comparison. Text without scale points, and files with several blocks, are
 * covered too.
 */
#include "Lv2ScalePoints.h"

#include <gtest/gtest.h>

namespace
{
// Shaped exactly as JUCE 7's LV2 wrapper writes a parameter block.
std::string choiceBlock (const char* minimum, const char* maximum, const std::vector<const char*>& values)
{
    std::string block = "plug:choice\n\ta lv2:Parameter ;\n\trdfs:label \"Choice\" ;\n\trdfs:range atom:Float ;\n"
                        "\tlv2:default 0 ;\n\tlv2:minimum ";
    block += minimum;
    block += " ;\n\tlv2:maximum ";
    block += maximum;
    // The tab before `" ;"` after the maximum is part of the expected shape, so the fix must leave
    // it in place.
    block += "\t ;\n\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint ";

    for (size_t i = 0; i < values.size(); ++i)
    {
        // Points after the first are joined with `", ["`, so an n-item block has n bracketed
        // entries and n − 1 separators.
        block += i != 0 ? ", [\n" : "[\n";
        block += "\t\trdfs:label \"item" + std::to_string (i) + "\" ;\n\t\trdf:value ";
        block += values[i];
        block += " ;\n\t]";
    }

    // The block ends with `" ."`, closing the Turtle statement.
    return block + " .";
}

struct Case
{
    const char* description;
    const char* minimum;
    const char* maximum;
    // Values as written into the block before the fix.
    std::vector<const char*> written;
    // Values the fixed block must hold, in the same order.
    std::vector<const char*> expected;
};

std::ostream& operator<< (std::ostream& os, const Case& c)
{
    return os << c.description;
}

class ScalePoints : public ::testing::TestWithParam<Case>
{
};

TEST_P (ScalePoints, MovesEachPointToItsRealValue)
{
    const auto& c = GetParam();
    const auto fixed = kelvo::fixScalePointValues (choiceBlock (c.minimum, c.maximum, c.written));
    // Minimum and maximum are shared by both blocks, so the comparison isolates the scale-point
    // values.
    EXPECT_EQ (fixed, choiceBlock (c.minimum, c.maximum, c.expected)) << c.description;
}

// In the normalised cases each expected value equals minimum + written × (maximum − minimum):
// 0.333333 in 0 to 3 gives 1, and 0.5 in 1 to 3 gives 2. Values already equal to the integers 0 to
// 3 must stay unchanged.
INSTANTIATE_TEST_SUITE_P (
    Lv2Description, ScalePoints,
    ::testing::Values (Case { "four items", "0", "3", { "0", "0.333333", "0.666667", "1" }, { "0", "1", "2", "3" } },
                       Case { "two items", "0", "1", { "0", "1" }, { "0", "1" } },
                       Case { "offset range", "1", "3", { "0", "0.5", "1" }, { "1", "2", "3" } },
                       Case { "already fixed", "0", "3", { "0", "1", "2", "3" }, { "0", "1", "2", "3" } }));

TEST (Lv2Description, LeavesBlocksWithoutScalePointsAlone)
{
    const std::string turtle = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n\n"
                               "plug:inGain\n\ta lv2:Parameter ;\n\tlv2:default 1 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 4 .\n";
    // Output must equal input byte for byte when no block has scale points.
    EXPECT_EQ (kelvo::fixScalePointValues (turtle), turtle);
}

TEST (Lv2Description, FixesEveryBlockOfAFile)
{
    // Two blocks separated by blank lines, with a prefix line before them; both must be fixed and
    // the text between them kept.
    const auto file = "@prefix x: <y> .\n\n" + choiceBlock ("0", "3", { "0", "0.333333", "0.666667", "1" }) + "\n\n"
                      + choiceBlock ("0", "1", { "0", "1" }) + "\n";
    const auto expected = "@prefix x: <y> .\n\n" + choiceBlock ("0", "3", { "0", "1", "2", "3" }) + "\n\n"
                          + choiceBlock ("0", "1", { "0", "1" }) + "\n";
    EXPECT_EQ (kelvo::fixScalePointValues (file), expected);
}
} // namespace
