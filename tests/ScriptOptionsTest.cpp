#include "tests/ChildRun.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    const juce::File sourceFolder (BRINDLE_SOURCE_DIR);

    ChildRun runScript (const juce::String& script, const juce::String& option)
    {
        return ChildRun::of ({ "bash", sourceFolder.getChildFile (script).getFullPathName(), option },
                             true,
                             10000);
    }

    // Both scripts answer at once, before they install, build or create anything.
    TEST (ScriptOptions, HelpListsEveryOptionAndAnUnknownOneIsAnError)
    {
        struct Script
        {
            const char* name;
            juce::StringArray options;
        };

        const Script scripts[] = { { "build.sh",
                                     { "--build-only",
                                       "--tests",
                                       "--windows",
                                       "--dist",
                                       "--install",
                                       "--uninstall",
                                       "--packages",
                                       "--help" } },
                                   { "test.sh", { "--only", "--help" } } };

        for (const auto& script : scripts)
        {
            const auto help = runScript (script.name, "--help");
            EXPECT_EQ (help.exitCode, 0) << script.name;

            for (const auto& option : script.options)
                EXPECT_TRUE (help.output.contains (option))
                    << script.name << " --help does not name " << option;

            const auto unknown = runScript (script.name, "--no-such-option");
            EXPECT_EQ (unknown.exitCode, 2) << script.name;
            EXPECT_EQ (unknown.output.trim(),
                       "unknown option: --no-such-option (./" + juce::String (script.name)
                           + " --help lists them)")
                << script.name;
        }
    }

    TEST (ScriptOptions, TestOnlyWithoutAPatternIsAnError)
    {
        const auto run = runScript ("test.sh", "--only");
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_EQ (run.output.trim(), "--only needs a pattern (./test.sh --help)");
    }
} // namespace
