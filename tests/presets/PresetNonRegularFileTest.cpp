// Entries in the preset folder that are named like presets but are not preset files: a FIFO, a
// link to a device, files far larger than any preset. Listing must not open them and loading
// must refuse them, without waiting on them or reading them into memory.

#include "PresetStoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using kelvo::test::PresetStoreTest;

constexpr juce::int64 presetSizeCap = 1 << 20;

/** Runs `work` on a thread of its own and fails when it has not returned in time. A read that
    waits on a FIFO or reads a device without end cannot be stopped, so the test binary ends there
    and then: a hang becomes a failure instead of a stalled run. */
void finishesWithin (std::chrono::seconds limit, const char* what, const std::function<void()>& work)
{
    std::promise<void> done;
    auto finished = done.get_future();
    std::thread worker ([&] { work(); done.set_value(); });

    if (finished.wait_for (limit) != std::future_status::ready)
    {
        std::cerr << "FAILED: " << what << " did not return within " << limit.count() << " s" << std::endl;
        std::_Exit (EXIT_FAILURE);
    }

    worker.join();
}

/** The blanks that take a text to a size in bytes. */
juce::String blanksToMake (const juce::String& text, juce::int64 size)
{
    const auto missing = size - static_cast<juce::int64> (text.getNumBytesAsUTF8());
    return juce::String::repeatedString (" ", static_cast<int> (missing));
}

enum class Entry
{
    fifo,
    linkToDevice,
    fileJustOverTheCap,
    hugeSparseFile
};

struct SpecialFileCase
{
    const char* description;
    Entry entry;
};

std::ostream& operator<< (std::ostream& os, const SpecialFileCase& c)
{
    return os << c.description;
}

class SpecialPresetFile : public PresetStoreTest,
                          public ::testing::WithParamInterface<SpecialFileCase>
{
protected:
    /** Puts the entry at "x.preset" in the preset folder. */
    void createEntry (Entry entry, const juce::String& loadablePresetText)
    {
        const auto path = presetFolder().getChildFile ("x.preset").getFullPathName();

        switch (entry)
        {
            case Entry::fifo:
                ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0);
                break;

            case Entry::linkToDevice:
                ASSERT_EQ (::symlink ("/dev/zero", path.toRawUTF8()), 0);
                break;

            case Entry::fileJustOverTheCap:
            {
                // A preset the store would load, but for blanks that take it one byte over.
                auto text = loadablePresetText;
                text << blanksToMake (text, presetSizeCap + 1);
                ASSERT_TRUE (juce::File (path).replaceWithText (text, false, false, nullptr));
                ASSERT_EQ (juce::File (path).getSize(), presetSizeCap + 1);
                break;
            }

            case Entry::hugeSparseFile:
                ASSERT_TRUE (juce::File (path).create());
                ASSERT_EQ (::truncate (path.toRawUTF8(), juce::int64 { 1 } << 30), 0);
                break;
        }
    }
};

TEST_P (SpecialPresetFile, IsLeftOutOfTheListsAndRefusedOnLoadWithoutWaiting)
{
    const auto& c = GetParam();
    store().loadPreset ({ "Jazz", true });
    ASSERT_TRUE (store().savePreset ("Ordinary"));
    const auto presetText = presetFolder().getChildFile ("Ordinary.preset").loadFileAsString();
    store().loadPreset ({ "Rock", true });
    createEntry (c.entry, presetText);

    const auto before = hostState();
    juce::StringArray userPresets;
    std::vector<PresetRef> allPresets;

    finishesWithin (std::chrono::seconds (5), "listing the presets", [&]
    {
        userPresets = store().getUserPresets();
        allPresets = store().getAllPresets();
    });

    EXPECT_EQ (userPresets, juce::StringArray ("Ordinary")) << c;
    const auto isTheEntry = [] (const PresetRef& preset) { return preset.name == "x"; };
    EXPECT_TRUE (std::none_of (allPresets.begin(), allPresets.end(), isTheEntry)) << c;

    finishesWithin (std::chrono::seconds (5), "loading the preset", [&] { store().loadPreset ({ "x", false }); });

    EXPECT_EQ (hostState(), before) << c;
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Rock")) << c;
}

INSTANTIATE_TEST_SUITE_P (
    Table, SpecialPresetFile,
    ::testing::Values (SpecialFileCase { "a FIFO", Entry::fifo },
                       SpecialFileCase { "a link to /dev/zero", Entry::linkToDevice },
                       SpecialFileCase { "a file one byte over 1 MiB", Entry::fileJustOverTheCap },
                       SpecialFileCase { "a sparse file of 1 GiB", Entry::hugeSparseFile }));

TEST_F (PresetStoreTest, ALinkToAPresetFileIsStillAPreset)
{
    store().loadPreset ({ "Metal", true });
    ASSERT_TRUE (store().savePreset ("Original"));
    const auto link = presetFolder().getChildFile ("Linked.preset");
    ASSERT_TRUE (presetFolder().getChildFile ("Original.preset").createSymbolicLink (link, false));
    store().loadPreset ({ "Jazz", true });

    EXPECT_EQ (store().getUserPresets(), juce::StringArray ("Linked", "Original"));

    store().loadPreset ({ "Linked", false });
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Linked"));
    EXPECT_FLOAT_EQ (valueOf ("stereoRatio"), kelvo::test::factoryValue ("Metal", "stereoRatio"));
}

TEST_F (PresetStoreTest, APresetOfExactly1MiBIsStillAPreset)
{
    store().loadPreset ({ "Metal", true });
    ASSERT_TRUE (store().savePreset ("Original"));
    auto text = presetFolder().getChildFile ("Original.preset").loadFileAsString();
    text << blanksToMake (text, presetSizeCap);
    const auto padded = presetFolder().getChildFile ("Padded.preset");
    ASSERT_TRUE (padded.replaceWithText (text, false, false, nullptr));
    ASSERT_EQ (padded.getSize(), presetSizeCap);
    store().loadPreset ({ "Jazz", true });

    store().loadPreset ({ "Padded", false });
    EXPECT_EQ (store().getCurrentPresetName(), juce::String ("Padded"));
    EXPECT_FLOAT_EQ (valueOf ("stereoRatio"), kelvo::test::factoryValue ("Metal", "stereoRatio"));
}
} // namespace
