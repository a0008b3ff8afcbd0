/*
 * Runs nm on each built plug-in binary and compares the dynamic symbols it defines with the exact
 * set expected, so a missing export fails as well as an additional one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace
{
    std::set<std::string> definedDynamicSymbols (const std::string& library)
    {
        std::set<std::string> symbols;
        const auto command = "nm -D --defined-only '" + library + "'";
        auto* const pipe = popen (command.c_str(), "r");

        if (pipe == nullptr)
            return symbols;

        char line[1024];

        while (std::fgets (line, sizeof (line), pipe) != nullptr)
        {
            std::string text (line);
            // The name is what follows the last space. In "0000 T main\n" that space is at 6 and
            // the last character before the line end at 10, so 4 characters are taken from index
            // 7.
            const auto nameStart = text.find_last_of (' ');
            symbols.insert (text.substr (nameStart + 1, text.find_last_not_of ("\r\n") - nameStart));
        }

        EXPECT_EQ (pclose (pipe), 0) << command;
        return symbols;
    }

    struct Exports
    {
        const char* library;
        std::set<std::string> symbols;
    };

    TEST (PluginExports, EachBinaryOnlyItsTwoEntryPoints)
    {
        const Exports binaries[] = {
            { BRINDLE_PLUGIN_PATH, { "VSTPluginMain", "main" } },
            { BRINDLE_LV2_BINARY, { "lv2_descriptor", "lv2ui_descriptor" } },
        };

        for (const auto& binary : binaries)
            EXPECT_EQ (definedDynamicSymbols (binary.library), binary.symbols) << binary.library;
    }
} // namespace
