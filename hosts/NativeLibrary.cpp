/*
 * Loads a shared library through the system's loader and looks up its exports, with one
 * implementation for Windows and one for other systems. open() makes an object only around a
 * handle the loader gave, and the destructor gives that handle back, so addresses from
 * findSymbol() can be relied on only while the object lives. A failed load yields null and a
 * one-line reason.
 */
#include "NativeLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// The constructor is private and open() passes it a non-null handle, so the destructor unloads
// without a check.
NativeLibrary::NativeLibrary (void* h)
    : handle (h)
{
}

#if defined(_WIN32)
namespace
{
    std::wstring toWide (const std::string& utf8)
    {
        // The size excludes the terminator, so the converted length does too; c_str() supplies the
        // closing zero.
        const auto size = (int) utf8.size();
        const auto length = MultiByteToWideChar (CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring wide ((size_t) length, L'\0');
        MultiByteToWideChar (CP_UTF8, 0, utf8.data(), size, wide.data(), length);
        return wide;
    }

    std::string describeLastError()
    {
        char* text = nullptr;
        const auto code = GetLastError();
        const auto length = FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                                | FORMAT_MESSAGE_IGNORE_INSERTS,
                                            nullptr,
                                            code,
                                            0,
                                            reinterpret_cast<char*> (&text),
                                            0,
                                            nullptr);
        std::string description = length > 0 ? std::string (text, length) : "error " + std::to_string (code);
        LocalFree (text);
        // System messages end in a full stop and a line break, which would split the one-line
        // error: "Not found.\r\n" becomes "Not found".
        return description.substr (0, description.find_last_not_of ("\r\n. ") + 1);
    }
} // namespace

std::unique_ptr<NativeLibrary> NativeLibrary::open (const std::string& path, std::string& error)
{
    if (auto* const module = LoadLibraryW (toWide (path).c_str()))
        return std::unique_ptr<NativeLibrary> (new NativeLibrary (module));

    error = "cannot load " + path + ": " + describeLastError();
    return nullptr;
}

NativeLibrary::~NativeLibrary() { FreeLibrary (static_cast<HMODULE> (handle)); }

void* NativeLibrary::findSymbol (const char* name) const
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}
#else
std::unique_ptr<NativeLibrary> NativeLibrary::open (const std::string& path, std::string& error)
{
    if (auto* const h = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
        return std::unique_ptr<NativeLibrary> (new NativeLibrary (h));

    // dlerror() clears the message as it returns it, so it is called once and the result kept.
    const auto* const reason = dlerror();
    error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error");
    return nullptr;
}

NativeLibrary::~NativeLibrary() { dlclose (handle); }

void* NativeLibrary::findSymbol (const char* name) const { return dlsym (handle, name); }
#endif
