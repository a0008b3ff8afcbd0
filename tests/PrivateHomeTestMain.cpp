#include <gtest/gtest.h>

#include "tests/ScopedHome.h"

// For the programs without a display of their own to look after: no test, nor a program it runs,
// reads or fills the home of the user running it.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const ScopedHome home;
    return RUN_ALL_TESTS();
}
