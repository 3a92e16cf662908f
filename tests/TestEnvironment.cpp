/*
 * Gives the test binary a temporary home folder of its own. SetUp creates the folder, points HOME
 * and the XDG data and config variables into it, then starts the framework. TearDown stops the
 * framework before deleting the folder. A function-local static holds the folder so the static
 * getHome can reach it.
 */
#include "TestEnvironment.h"

#include <cstdlib>

namespace kelvo::test
{
namespace
{
    juce::File& homeFolder()
    {
        static juce::File home;
        return home;
    }
} // namespace

void JuceEnvironment::SetUp()
{
    auto& home = homeFolder();
    home = juce::File::createTempFile ("kelvo-home");
    ASSERT_TRUE (home.createDirectory());

    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void JuceEnvironment::TearDown()
{
    initialiser.reset();
    homeFolder().deleteRecursively();
}

juce::File JuceEnvironment::getHome()
{
    return homeFolder();
}

} // namespace kelvo::test
