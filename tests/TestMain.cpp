#include "TestEnvironment.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new kelvo::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
