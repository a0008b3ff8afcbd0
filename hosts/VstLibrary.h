#pragma once

#include "formats/vst2/VstInterface.h"

#include <memory>
#include <string>

class NativeLibrary;
class VstInstance;

/** A VST 2.4 plug-in library opened the way a host opens one: the system's loader and the entry
    function.
*/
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
    VstLibrary (std::unique_ptr<NativeLibrary> library, vst::EntryProc entry);

    std::unique_ptr<NativeLibrary> library;
    vst::EntryProc entry;
};
