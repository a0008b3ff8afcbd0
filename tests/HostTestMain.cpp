#include <gtest/gtest.h>

// Xlib's macros would break the headers above.
#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
    // Bare Xvfb has no window manager. The plug-in's property requests then fail, and Xlib's
    // default handler would end the host; a real host installs a handler of its own.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (std::getenv ("DISPLAY") != nullptr)
        XSetErrorHandler (ignoreXErrors);

    return RUN_ALL_TESTS();
}
