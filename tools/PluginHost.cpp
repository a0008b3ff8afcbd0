#include "PluginHost.h"

PluginHost::PluginHost (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (!file.existsAsFile())
        juce::ConsoleApplication::fail ("cannot find the library " + path);

    std::string error;
    library = VstLibrary::open (path.toStdString(), error);

    if (library == nullptr)
        juce::ConsoleApplication::fail (error);

    instance = library->createInstance (hostCallback);

    if (instance == nullptr)
        juce::ConsoleApplication::fail (path + " made no plug-in instance");
}

intptr_t PluginHost::hostCallback (vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    // A plug-in refuses to start for a host that does not name its VST version.
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}
