// Brindle.clap's only exported symbol: the entry, which hands out the plug-in factory. CLAP_EXPORT
// is dllexport on Windows, which leaves every other symbol unexported.
#include "ClapFactory.h"

#include <clap/entry.h>

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    CLAP_VERSION_INIT, ClapFactory::init, ClapFactory::deinit, ClapFactory::getFactory
};
