#pragma once

#include "ScopedEnvironmentVariable.h"

#include <cstdlib>
#include <filesystem>
#include <string>

/** A fresh home folder for as long as this lives: what the plug-in finds in the user's documents
    folder is then what a test put there. */
class ScopedHome
{
public:
    ScopedHome()
        : home (makeFolder())
        , variable ("HOME", home.c_str())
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
    const ScopedEnvironmentVariable variable;
};
