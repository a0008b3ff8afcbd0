#pragma once

#include "MetallicLookAndFeel.h"

/** The one MetallicLookAndFeel of the loaded library, deleted when JUCE's GUI services shut down;
    the next getInstance after that makes a fresh one.
*/
class AutoDeletedLookAndFeel : public MetallicLookAndFeel, public juce::DeletedAtShutdown
{
public:
    /** Message thread only. */
    static AutoDeletedLookAndFeel* getInstance();

    /** Stops being the default look-and-feel first, so nothing is left referring to it. */
    ~AutoDeletedLookAndFeel() override;

private:
    AutoDeletedLookAndFeel() = default;

    static AutoDeletedLookAndFeel* instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoDeletedLookAndFeel)
};
