/*
 * Runs the linked tests with JUCE's GUI side kept alive until the last one ends.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "tools/IgnoredXErrors.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    IgnoredXErrors::installIfDisplayed();

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
