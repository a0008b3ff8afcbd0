#pragma once

#include "ScopedEnvironmentVariable.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

/** A fresh home folder for as long as this lives, for this process and what it starts: what the
    plug-in finds in the user's documents folder is then what a test put there, and what the
    programs it runs keep in their settings and caches stays out of the user's home. The XDG
    folders are named too, since a user's may point elsewhere; and JUCE's editors run gsettings,
    whose dconf back end would keep a file of its own in the user's runtime or cache folder.
*/
class ScopedHome
{
public:
    ScopedHome()
        : home (makeFolder())
        , variables{ { { "HOME", home.string().c_str() },
                       { "XDG_CONFIG_HOME", (home / ".config").string().c_str() },
                       { "XDG_CACHE_HOME", (home / ".cache").string().c_str() },
                       { "XDG_DATA_HOME", (home / ".local" / "share").string().c_str() },
                       { "XDG_STATE_HOME", (home / ".local" / "state").string().c_str() },
                       { "GSETTINGS_BACKEND", "memory" } } }
    {
    }

    ~ScopedHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

    /** Fills the folder the install step fills with the factory presets, and names it. */
    std::filesystem::path installFactoryPresets (const std::filesystem::path& presets) const
    {
        const auto folder = home / "Documents" / "Brindle";
        std::filesystem::create_directories (folder);

        for (const auto& entry : std::filesystem::directory_iterator (presets))
            if (entry.path().extension() == ".xml")
                std::filesystem::copy_file (entry.path(), folder / entry.path().filename());

        return folder;
    }

    const std::filesystem::path& path() const { return home; }

private:
    static std::filesystem::path makeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brindle-home-XXXXXX").string();
        return ::mkdtemp (pattern.data()) != nullptr ? pattern : std::string();
    }

    const std::filesystem::path home;
    const std::array<ScopedEnvironmentVariable, 6> variables;
};
