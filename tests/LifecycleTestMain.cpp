#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Xlib's macros would break the headers above.
#include <X11/Xlib.h>

namespace
{
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

// The tests here shut JUCE's GUI services down and start them again themselves, so they are
// started by hand rather than held by a ScopedJuceInitialiser_GUI.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        XSetErrorHandler (ignoreXErrors);

    juce::initialiseJuce_GUI();
    const auto result = RUN_ALL_TESTS();
    juce::shutdownJuce_GUI();
    return result;
}
