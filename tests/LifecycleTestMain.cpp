#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "hosts/IgnoredXErrors.h"
#include "tests/ScopedHome.h"

// The tests here shut JUCE's GUI services down and start them again themselves, so they are
// started by hand rather than held by a ScopedJuceInitialiser_GUI.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    IgnoredXErrors::installIfDisplayed();
    // No test reads or fills the home of the user running it.
    const ScopedHome home;

    juce::initialiseJuce_GUI();
    const auto result = RUN_ALL_TESTS();
    juce::shutdownJuce_GUI();
    return result;
}
