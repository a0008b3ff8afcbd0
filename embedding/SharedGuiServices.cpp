#include "SharedGuiServices.h"

#include "HostDisplayAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    int users = 0;

    // Made with the first instance, so that they exist before a host opens a window for one.
    std::unique_ptr<HostDisplayAtoms> displayAtoms;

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

    if (users++ == 0)
        displayAtoms = std::make_unique<HostDisplayAtoms>();
}

void SharedGuiServices::removeUser()
{
    if (--users > 0)
        return;

    displayAtoms.reset();

    if (startedHere)
    {
        juce::shutdownJuce_GUI();
        startedHere = false;
    }
}
