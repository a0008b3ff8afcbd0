/*
 * Sets up IgnoredXErrors before the first test runs.
 */
#include <gtest/gtest.h>

#include "tools/IgnoredXErrors.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    IgnoredXErrors::installIfDisplayed();

    return RUN_ALL_TESTS();
}
