#pragma once

#include <memory>
#include <string>

/** A shared library loaded by the operating system's own loader: dlopen on Linux, LoadLibrary on
    Windows. Unloaded when destroyed.
*/
class NativeLibrary
{
public:
    /** Loads the library; on failure returns null and says why in one line. */
    static std::unique_ptr<NativeLibrary> open (const std::string& path, std::string& error);

    ~NativeLibrary();

    /** The address of an exported symbol, or null. */
    void* findSymbol (const char* name) const;

    /** What dlopen or LoadLibrary gave, which VST3's ModuleEntry on Linux takes. */
    void* getHandle() const noexcept { return handle; }

    NativeLibrary (const NativeLibrary&) = delete;
    NativeLibrary& operator= (const NativeLibrary&) = delete;

private:
    explicit NativeLibrary (void* handle);

    void* handle;
};
