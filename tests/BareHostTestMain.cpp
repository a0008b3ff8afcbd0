#include "XErrorCount.h"
#include "tests/ScopedHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace
{
    std::atomic<int> counted{ 0 };

    int count (Display*, XErrorEvent*)
    {
        ++counted;
        return 0;
    }
} // namespace

void XErrorCount::installIfAsked()
{
    // Being set is enough; an empty value counts too.
    if (std::getenv ("BRINDLE_COUNT_X_ERRORS") != nullptr)
        XSetErrorHandler (count);
}

int XErrorCount::errors() { return counted.load(); }

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XErrorCount::installIfAsked();
    // No test reads or fills the home of the user running it.
    const ScopedHome home;
    return RUN_ALL_TESTS();
}
