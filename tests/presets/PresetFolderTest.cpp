/*
 * Checks on Linux where the preset manager puts its default user folder for each form of
 * XDG_DATA_HOME. Each table case sets the variable in SetUp and constructs a PluginProcessor, then
 * expects PresetManager::defaultUserDirectory to be the case's folder under the test home and to
 * exist as a directory. An absolute value is used as the data folder; an empty, missing or
 * relative value falls back to ".local/share".
 */
#include "engine/PluginProcessor.h"
#include "presets/PresetManager.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
#if JUCE_LINUX

using kelvo::test::JuceEnvironment;

struct FolderCase
{
    const char* description;
    const char* xdgDataHome;     // nullptr: unset
    const char* expectedFolder;  // relative to the test home
};

std::ostream& operator<< (std::ostream& os, const FolderCase& c)
{
    return os << c.description;
}

/** Changes XDG_DATA_HOME for one test and puts the environment's value back afterwards. */
class PresetFolderLocation : public ::testing::TestWithParam<FolderCase>
{
protected:
    void SetUp() override
    {
        previous = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        const auto* value = GetParam().xdgDataHome;

        // A value beginning "HOME/" is made absolute under the test home; `value + 5` skips those
        // five characters, so "HOME/data" becomes the home's "data" folder.
        if (value == nullptr)
            ::unsetenv ("XDG_DATA_HOME");
        else if (juce::String (value).startsWith ("HOME/"))
            ::setenv ("XDG_DATA_HOME", home().getChildFile (value + 5).getFullPathName().toRawUTF8(), 1);
        else
            ::setenv ("XDG_DATA_HOME", value, 1);
    }

    void TearDown() override
    {
        ::setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        // Both possible data folders are removed so that no case finds a folder an earlier case
        // created.
        home().getChildFile ("data").deleteRecursively();
        home().getChildFile (".local/share/Kelvo Effect").deleteRecursively();
    }

    static juce::File home() { return JuceEnvironment::getHome(); }

    juce::String previous;
};

TEST_P (PresetFolderLocation, FollowsTheXdgDataHome)
{
    const auto expected = home().getChildFile (GetParam().expectedFolder);

    // Only constructing the processor is needed; the expectations below rely on that construction
    // having set and created the folder.
    PluginProcessor processor;

    EXPECT_EQ (PresetManager::defaultUserDirectory, expected);
    EXPECT_TRUE (expected.isDirectory());
}

INSTANTIATE_TEST_SUITE_P (
    Table, PresetFolderLocation,
    ::testing::Values (FolderCase { "an absolute XDG_DATA_HOME", "HOME/data", "data/Kelvo Effect/Kelvo Voro" },
                       FolderCase { "an empty XDG_DATA_HOME", "", ".local/share/Kelvo Effect/Kelvo Voro" },
                       FolderCase { "no XDG_DATA_HOME", nullptr, ".local/share/Kelvo Effect/Kelvo Voro" },
                       FolderCase { "a relative XDG_DATA_HOME", "data", ".local/share/Kelvo Effect/Kelvo Voro" }));

#endif
} // namespace
