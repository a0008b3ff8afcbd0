/*
 * Loads a plug-in library, finds its entry function and calls it to make instances. The object
 * owns the dlopen handle and closes it on destruction, so instances, whose code lives in the
 * library, must be gone by then.
 */
#include "VstLibrary.h"

#include "VstInstance.h"

#include <dlfcn.h>

std::unique_ptr<VstLibrary> VstLibrary::open (const std::string& path, std::string& error)
{
    // RTLD_NOW resolves undefined symbols at once, so a missing one fails here and not in a later
    // call.
    auto* const handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const auto* const reason = dlerror();
        error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error");
        return nullptr;
    }

    auto* symbol = dlsym (handle, "VSTPluginMain");

    if (symbol == nullptr)
        symbol = dlsym (handle, "main");

    if (symbol == nullptr)
    {
        // No object owns the handle yet, so it is closed by hand.
        dlclose (handle);
        error = path + " is not a VST 2.4 plug-in: it has no VSTPluginMain or main";
        return nullptr;
    }

    return std::unique_ptr<VstLibrary> (new VstLibrary (handle, reinterpret_cast<vst::EntryProc> (symbol)));
}

VstLibrary::VstLibrary (void* h, vst::EntryProc e)
    : handle (h)
    , entry (e)
{
}

VstLibrary::~VstLibrary() { dlclose (handle); }

std::unique_ptr<VstInstance> VstLibrary::createInstance (vst::HostCallback host) const
{
    auto* const effect = entry (host);

    if (effect == nullptr || effect->magic != vst::effectMagic)
        return nullptr;

    return std::make_unique<VstInstance> (*effect);
}

void* VstLibrary::findSymbol (const char* name) const { return dlsym (handle, name); }
