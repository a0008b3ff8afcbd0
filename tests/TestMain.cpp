#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace
{
    // Bare Xvfb has no window manager; Xlib's default handler would end the process on the
    // property errors that follows from that. JUCE installs such a handler only in applications.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        XSetErrorHandler (ignoreXErrors);

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
