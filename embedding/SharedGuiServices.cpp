#include "SharedGuiServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    int users = 0;

    // Only what was started here is shut down again: a process that already runs JUCE keeps it.
    bool startedHere = false;
} // namespace

std::mutex& SharedGuiServices::lock()
{
    static std::mutex instancesLock;
    return instancesLock;
}

void SharedGuiServices::addUser()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
    {
        juce::initialiseJuce_GUI();
        startedHere = true;
    }

    ++users;
}

void SharedGuiServices::removeUser()
{
    if (--users == 0 && startedHere)
    {
        juce::shutdownJuce_GUI();
        startedHere = false;
    }
}
