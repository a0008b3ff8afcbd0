/*
 * Loads a plug-in library, finds its entry function and makes instances from it. The library
 * object owns the loaded module, and instances hold no reference to it, so it should outlive them.
 */
#include "VstLibrary.h"

#include "NativeLibrary.h"
#include "VstInstance.h"

std::unique_ptr<VstLibrary> VstLibrary::open (const std::string& path, std::string& error)
{
    auto library = NativeLibrary::open (path, error);

    if (library == nullptr)
        return nullptr;

    auto* symbol = library->findSymbol ("VSTPluginMain");

    // Older plug-ins export their entry function as main, so that name is tried second.
    if (symbol == nullptr)
        symbol = library->findSymbol ("main");

    if (symbol == nullptr)
    {
        error = path + " is not a VST 2.4 plug-in: it has no VSTPluginMain or main";
        return nullptr;
    }

    const auto entry = reinterpret_cast<vst::EntryProc> (symbol);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<VstLibrary> (new VstLibrary (std::move (library), entry));
}

VstLibrary::VstLibrary (std::unique_ptr<NativeLibrary> l, vst::EntryProc e)
    : library (std::move (l))
    , entry (e)
{
}

VstLibrary::~VstLibrary() = default;

std::unique_ptr<VstInstance> VstLibrary::createInstance (vst::HostCallback host) const
{
    auto* const effect = entry (host);

    // Without the right magic number the result is not taken for an AEffect, and no VstInstance is
    // made that would send it effOpen.
    if (effect == nullptr || effect->magic != vst::effectMagic)
        return nullptr;

    return std::make_unique<VstInstance> (*effect);
}

void* VstLibrary::findSymbol (const char* name) const { return library->findSymbol (name); }
