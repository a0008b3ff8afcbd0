#include <gtest/gtest.h>

#include "XErrorHandler.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    XErrorHandler::installIfDisplayed();

    return RUN_ALL_TESTS();
}
