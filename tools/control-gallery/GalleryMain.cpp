// Draws the control gallery for the documentation.
//
//   kelvo_control_gallery FILE.png
//
// It needs no display: the controls are painted into an image with the framework's software
// renderer, bound to the parameters of a processor of their own.

#include "ControlGallery.h"
#include "engine/PluginProcessor.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: kelvo_control_gallery FILE.png\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));

    PluginProcessor processor;
    const auto sheet = kelvo::gallery::renderControlGallery (processor.getState());

    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    if (stream.failedToOpen() || ! png.writeImageToStream (sheet, stream))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
