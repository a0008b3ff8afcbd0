#pragma once

#include "plugin/VstInterface.h"

#include <memory>
#include <string>

class VstInstance;

/** A VST 2.4 plug-in library opened the way a host opens one: dlopen and the entry function. */
class VstLibrary
{
public:
    /** Opens the library; on failure returns null and says why in one line. */
    static std::unique_ptr<VstLibrary> open (const std::string& path, std::string& error);

    ~VstLibrary();

    /** Calls the entry function; null if the plug-in made no instance. */
    std::unique_ptr<VstInstance> createInstance (vst::HostCallback host) const;

    vst::EntryProc getEntry() const noexcept { return entry; }

    /** The library's own symbol, for checks of its exports. */
    void* findSymbol (const char* name) const;

    VstLibrary (const VstLibrary&) = delete;
    VstLibrary& operator= (const VstLibrary&) = delete;

private:
    VstLibrary (void* handle, vst::EntryProc entry);

    void* handle;
    vst::EntryProc entry;
};
