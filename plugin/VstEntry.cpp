// The library's only exported symbols: the VST 2.4 entry function, also under its old name.
#include "VstBinding.h"

#if defined(_WIN32)
#define BRINDLE_EXPORT __declspec(dllexport)
#else
#define BRINDLE_EXPORT __attribute__ ((visibility ("default")))
#endif

extern "C" BRINDLE_EXPORT vst::AEffect* BRINDLE_VST_CALLBACK VSTPluginMain (vst::HostCallback host) noexcept
{
    return VstBinding::createInstance (host);
}

// The old export name, as an alias of the same function. A C++ function cannot be called main and
// return a pointer, so the alias gets the name through an assembler label.
extern "C" BRINDLE_EXPORT vst::AEffect* brindleLegacyMain (vst::HostCallback host) noexcept asm("main")
    __attribute__ ((alias ("VSTPluginMain")));
