#pragma once

#include "hosts/VstInstance.h"
#include "hosts/VstLibrary.h"

#include <juce_core/juce_core.h>

/** One plug-in library and one open instance of it, as the command-line host uses them.
    A library that cannot be loaded or makes no instance ends the command with a one-line message.
*/
class PluginHost
{
public:
    explicit PluginHost (const juce::File& library);

    VstInstance& getInstance() const noexcept { return *instance; }

private:
    // The instance must be closed before its library goes.
    std::unique_ptr<VstLibrary> library;
    std::unique_ptr<VstInstance> instance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHost)
};
