#include <gtest/gtest.h>

#include "hosts/IgnoredXErrors.h"
#include "tests/ScopedHome.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    IgnoredXErrors::installIfDisplayed();
    // No test reads or fills the home of the user running it.
    const ScopedHome home;

    return RUN_ALL_TESTS();
}
