#include "AutoDeletedLookAndFeel.h"

AutoDeletedLookAndFeel* AutoDeletedLookAndFeel::instance = nullptr;

AutoDeletedLookAndFeel* AutoDeletedLookAndFeel::getInstance()
{
    if (instance == nullptr)
    {
        // Shutdown deletes the newest DeletedAtShutdown objects first; a desktop made before us is
        // still there when our destructor resets the default look-and-feel.
        juce::Desktop::getInstance();
        instance = new AutoDeletedLookAndFeel();
    }

    return instance;
}

AutoDeletedLookAndFeel::~AutoDeletedLookAndFeel()
{
    if (&getDefaultLookAndFeel() == this)
        setDefaultLookAndFeel (nullptr);

    if (instance == this)
        instance = nullptr;
}
