// Draws the plug-in's pictures at build time.
//
//   kelvo_artwork --light-font FILE --caption-font FILE --output-dir DIR [FILE NAME ...]
//       writes the named pictures (all of them when none is named) into DIR
//   kelvo_artwork --light-font FILE --caption-font FILE --montage FILE
//       writes a sheet of every picture at its display size
//
// It needs no display: images, fonts and PNG writing are the framework's software paths.

#include "ArtworkCatalogue.h"
#include "Montage.h"

#include <iostream>

namespace
{
// A default-constructed juce::File marks an option that was not given; names collects every
// argument not starting with two dashes.
struct Options
{
    juce::File lightFont;
    juce::File captionFont;
    juce::File outputDir;
    juce::File montage;
    juce::StringArray names;
};

// Walks the arguments once. Each value-taking option consumes the next argument through ++i, so a
// value that itself starts with two dashes is taken as a value and not as an option. Returns false
// with error set at the first problem.
bool parse (const juce::StringArray& args, Options& options, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const auto takesValue =
            arg == "--light-font" || arg == "--caption-font" || arg == "--output-dir" || arg == "--montage";

        // Checked before the branches below advance i, so a trailing option without a value never
        // reads past the end of args.
        if (takesValue && i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return false;
        }

        if (arg == "--light-font")
            options.lightFont = juce::File (args[++i]);
        else if (arg == "--caption-font")
            options.captionFont = juce::File (args[++i]);
        else if (arg == "--output-dir")
            options.outputDir = juce::File (args[++i]);
        else if (arg == "--montage")
            options.montage = juce::File (args[++i]);
        else if (arg.startsWith ("--"))
        {
            error = "unknown option " + arg;
            return false;
        }
        else
            options.names.add (arg);
    }

    // The second test requires exactly one of --output-dir and --montage: the equality holds when
    // both are empty or both are set.
    if (options.lightFont == juce::File() || options.captionFont == juce::File())
        error = "both --light-font and --caption-font are needed";
    else if ((options.outputDir == juce::File()) == (options.montage == juce::File()))
        error = "give either --output-dir or --montage";

    return error.isEmpty();
}

// Renders and writes the requested pictures in turn and stops with exit code 1 at the first
// unknown name, mismatched render or failed write; pictures already written stay on disk.
int writePictures (const std::vector<kelvo::artwork::Artwork>& catalogue, const Options& options)
{
    // An already existing directory counts as success.
    if (! options.outputDir.createDirectory())
    {
        std::cerr << "cannot create " << options.outputDir.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray names (options.names);

    // When no name is given, every catalogue entry is written, in catalogue order.
    if (names.isEmpty())
        for (const auto& artwork : catalogue)
            names.add (artwork.fileName);

    for (const auto& name : names)
    {
        const auto* artwork = kelvo::artwork::findArtwork (catalogue, name);

        if (artwork == nullptr)
        {
            std::cerr << "no picture is called " << name << "\n";
            return 1;
        }

        juce::Image image;
        const auto problem = kelvo::artwork::renderChecked (*artwork, image);

        if (problem.isNotEmpty())
        {
            std::cerr << problem << "\n";
            return 1;
        }

        // Each picture goes straight into the output directory under its catalogue file name.
        if (! kelvo::artwork::writePng (image, options.outputDir.getChildFile (name)))
        {
            std::cerr << "cannot write " << options.outputDir.getChildFile (name).getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
} // namespace

// Exit codes: 2 for a bad command line, 1 for unreadable fonts or any render or write failure, 0
// on success.
int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    juce::String error;

    if (! parse (args, options, error))
    {
        std::cerr << "kelvo_artwork: " << error << "\n";
        return 2;
    }

    // Only reached after parsing succeeded, so both font files are set; fonts stays alive for the
    // rest of main, through every rendering.
    const kelvo::artwork::ArtworkFonts fonts (options.lightFont, options.captionFont);

    if (! fonts.isValid())
    {
        // The error text already ends in a newline, one line per face that failed.
        std::cerr << "kelvo_artwork: " << fonts.getError();
        return 1;
    }

    const auto catalogue = kelvo::artwork::createCatalogue (fonts);

    // A montage run writes only the sheet; any picture names on the command line are ignored.
    if (options.montage != juce::File())
    {
        const auto sheet = kelvo::artwork::renderMontage (catalogue, fonts);
        // A failed montage write exits with 1 and prints no message.
        return kelvo::artwork::writePng (sheet, options.montage) ? 0 : 1;
    }

    return writePictures (catalogue, options);
}
