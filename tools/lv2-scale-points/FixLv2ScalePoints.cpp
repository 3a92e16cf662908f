// Build step: rewrites the scale points of the plug-in's generated LV2 description in place.
// Usage: kelvo_fix_lv2_scale_points <path to dsp.ttl>

#include "Lv2ScalePoints.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <dsp.ttl>\n";
        return 2;
    }

    const std::string path = argv[1];
    std::ifstream in (path, std::ios::binary);

    if (! in)
    {
        std::cerr << "cannot read " << path << "\n";
        return 1;
    }

    std::stringstream original;
    original << in.rdbuf();
    in.close();

    const auto fixed = kelvo::fixScalePointValues (original.str());

    if (fixed == original.str())
        return 0;

    // Write beside the original, then replace it, so a failed write never leaves half a file.
    const auto temporary = path + ".tmp";
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << fixed;

        if (! out.flush())
        {
            std::cerr << "cannot write " << temporary << "\n";
            std::remove (temporary.c_str());
            return 1;
        }
    }

    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::cerr << "cannot replace " << path << "\n";
        std::remove (temporary.c_str());
        return 1;
    }

    return 0;
}
