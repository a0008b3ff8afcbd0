#pragma once

#include <cstdlib>
#include <string>

/** The build's Brindle.clap. */
namespace ClapPlugin
{
    /** BRINDLE_TEST_CLAP_PLUGIN names another build's module to run the tests against. */
    inline std::string path()
    {
        const auto* const other = std::getenv ("BRINDLE_TEST_CLAP_PLUGIN");
        return other != nullptr ? other : BRINDLE_CLAP_PLUGIN;
    }
} // namespace ClapPlugin
