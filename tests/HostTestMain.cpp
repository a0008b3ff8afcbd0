#include <gtest/gtest.h>

#include "IgnoredXErrors.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    IgnoredXErrors::installIfDisplayed();

    return RUN_ALL_TESTS();
}
