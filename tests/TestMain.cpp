#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>

int main (int argc, char** argv)
{
    // Like the DAWs the host-level tests stand in for, ignore SIGPIPE: a plug-in's copy of the
    // framework closes its message socket pair read end first when it shuts down, so a thread
    // posting a message at that moment (the framework's own timer thread, for one) writes into a
    // socket without a reader. Hosts survive that as a failed write; so must the tests.
    std::signal (SIGPIPE, SIG_IGN);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new kelvo::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
