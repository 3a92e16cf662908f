#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace kelvo::test
{

/** Starts the framework once per test binary and gives it a home of its own, so that no test
    reads or writes the real user's folders. */
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    /** The temporary folder that stands in for the user's home during the tests. */
    static juce::File getHome();

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

} // namespace kelvo::test
