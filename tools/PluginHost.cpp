/*
 * Checks the file, loads the library and makes the instance, in that order; each failure throws
 * out of the constructor, so a finished host holds both pointers.
 */
#include "PluginHost.h"

#include "hosts/VersionOnlyHost.h"

PluginHost::PluginHost (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (!file.existsAsFile())
        juce::ConsoleApplication::fail ("cannot find the library " + path);

    std::string error;
    library = VstLibrary::open (path.toStdString(), error);

    if (library == nullptr)
        juce::ConsoleApplication::fail (error);

    instance = library->createInstance (VersionOnlyHost::callback);

    if (instance == nullptr)
        juce::ConsoleApplication::fail (path + " made no plug-in instance");
}
