// The library's only exported symbols: the VST 2.4 entry function, under both names hosts look for.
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

// VST 2.4 hosts on Linux look the entry up under main as well as VSTPluginMain, so the same
// function is exported under both. A C++ function cannot be called main and return a pointer, so
// the alias gets the name through an assembler label.
extern "C" BRINDLE_EXPORT vst::AEffect* brindleMainEntry (vst::HostCallback host) noexcept asm("main")
    __attribute__ ((alias ("VSTPluginMain")));
