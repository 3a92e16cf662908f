/*
 * Splits Turtle text into blocks at each blank line, rewrites the scale-point values of each block
 * that declares them, and joins the blocks back with the same separators. A block is changed only
 * if it has lv2:minimum, lv2:maximum and at least two rdf:value entries; those values are
 * replaced, in the order they appear, by evenly spaced real values.
 */
#include "Lv2ScalePoints.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace kelvo
{
namespace
{
    const std::string blockSeparator = "\n\n";
    const std::string valueKey = "rdf:value ";

    // Parses, with strtod, the number right after the first occurrence of key; empty if the key is
    // missing or nothing numeric follows.
    std::optional<double> numberAfter (const std::string& block, const std::string& key)
    {
        const auto position = block.find (key);

        if (position == std::string::npos)
            return std::nullopt;

        const auto* start = block.c_str() + position + key.size();
        char* end = nullptr;
        const auto value = std::strtod (start, &end);
        return end != start ? std::optional<double> (value) : std::nullopt;
    }

    std::string formatNumber (double value)
    {
        char text[32];
        // %.9g drops trailing zeros, so a rewritten value 1.0 is written as "1".
        std::snprintf (text, sizeof (text), "%.9g", value);
        return text;
    }

    std::vector<size_t> findAll (const std::string& block, const std::string& key)
    {
        std::vector<size_t> positions;

        for (auto position = block.find (key); position != std::string::npos; position = block.find (key, position + 1))
            positions.push_back (position);

        return positions;
    }

    std::string fixBlock (std::string block)
    {
        if (block.find ("lv2:scalePoint") == std::string::npos)
            return block;

        const auto minimum = numberAfter (block, "lv2:minimum ");
        const auto maximum = numberAfter (block, "lv2:maximum ");
        const auto points = findAll (block, valueKey);

        if (! minimum || ! maximum || points.size() < 2)
            return block;

        // Replace from the back so that earlier positions stay valid.
        for (auto i = points.size(); i-- > 0;)
        {
            const auto start = points[i] + valueKey.size();
            const auto end = block.find_first_of (" ;\n", start);

            if (end == std::string::npos)
                return block;

            // Example: minimum 0, maximum 3, four points; for i = 2 the fraction is 2/3, so the
            // value becomes 2.
            const auto fraction = static_cast<double> (i) / static_cast<double> (points.size() - 1);
            block.replace (start, end - start, formatNumber (*minimum + fraction * (*maximum - *minimum)));
        }

        return block;
    }
} // namespace

std::string fixScalePointValues (const std::string& turtle)
{
    std::string result;
    size_t start = 0;

    // Using <= lets an empty input, or text ending in a separator, still yield a final empty
    // block, so "a\n\n" comes back as "a\n\n".
    while (start <= turtle.size())
    {
        const auto end = turtle.find (blockSeparator, start);
        const auto blockEnd = end == std::string::npos ? turtle.size() : end;
        result += fixBlock (turtle.substr (start, blockEnd - start));

        if (end == std::string::npos)
            break;

        result += blockSeparator;
        start = end + blockSeparator.size();
    }

    return result;
}

} // namespace kelvo
