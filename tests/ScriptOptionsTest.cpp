#include "tests/ChildRun.h"
#include "tests/ScriptSandbox.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    const juce::File sourceFolder (BRINDLE_SOURCE_DIR);

    // Runs the script in the source tree itself, not a copy, so it suits only options that end the
    // script before it builds; anything further belongs in a ScriptSandbox.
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

        // Kept by hand: an option that a script gains is not checked until it is added here.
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
            // 2 stands for a wrong command line; missing packages give 1 in the ScriptPackages
            // tests.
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

    // ./test.sh builds the tree with the tests; a plain ./build.sh after it keeps them, rather than
    // configuring them away for the next ./test.sh to build again. Only --tests turns them on.
    TEST (ScriptOptions, APlainBuildKeepsTheTestsOfTheTree)
    {
        const struct
        {
            juce::StringArray arguments;
            bool tests;
        } steps[] = { { { "--build-only" }, false },
                      { { "--build-only" }, false },
                      { { "--build-only", "--tests" }, true },
                      { { "--build-only" }, true } };

        const ScriptSandbox sandbox ({});
        sandbox.replaceCmakeWithAStandIn();

        for (const auto& step : steps)
        {
            const auto context = "step " + juce::String ((int) (&step - steps) + 1);
            // The log grows over all steps, so its length before a run is the index of that run's
            // first cmake call. Before step 1 there is no log and the index is 0.
            const auto callsBefore = sandbox.cmakeCalls().size();
            const auto run = sandbox.run ("build.sh", step.arguments, true);
            ASSERT_EQ (run.exitCode, 0) << context << ": " << run.errors;

            // Split into whole arguments, so that contains looks for an exact match. Had the run
            // called no cmake, the index would be past the end, which StringArray answers with an
            // empty string, and the check fails.
            const auto configure = juce::StringArray::fromTokens (sandbox.cmakeCalls()[callsBefore], false);
            EXPECT_TRUE (configure.contains ("-DBRINDLE_TESTS=" + juce::String (step.tests ? "ON" : "OFF")))
                << context << ": " << configure.joinIntoString (" ");
            EXPECT_EQ (run.output.contains ("the tests and the benchmarks"), step.tests)
                << context << ": " << run.output;
        }
    }

    // Packages of earlier runs stay in the dist folders; --dist names only what this run made.
    TEST (ScriptOptions, DistNamesOnlyThePackagesOfThisRun)
    {
        const ScriptSandbox sandbox ({});
        sandbox.replaceCmakeWithAStandIn();

        for (const auto* name : { "build/dist/Brindle-0.9.deb", "build/windows/dist/Brindle-0.9.zip" })
        {
            const auto earlier = sandbox.checkout().getChildFile (name);
            ASSERT_TRUE (earlier.getParentDirectory().createDirectory());
            ASSERT_TRUE (earlier.create());
            earlier.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1));
        }

        // The sandbox gave its files away when it was constructed; the folders made since are
        // root's, and the runs below, as nobody, could not write there.
        if (ScriptSandbox::runningAsRoot())
            ScriptSandbox::chownTo (sandbox.checkout(),
                                    juce::String (ScriptSandbox::nobody) + ":" + ScriptSandbox::nobody);

        // The second run must leave out made-windows.pkg, which the first run has just put in the
        // same checkout: being newer than the hour-old packages is not enough to be named.
        const struct
        {
            juce::StringArray arguments;
            juce::StringArray made;
        } runs[] = { { { "--build-only", "--dist", "--windows" },
                       { "Made build/dist/made-build.pkg", "Made build/windows/dist/made-windows.pkg" } },
                     { { "--build-only", "--dist" }, { "Made build/dist/made-build.pkg" } } };

        for (const auto& r : runs)
        {
            const auto context = r.arguments.joinIntoString (" ");
            const auto run = sandbox.run ("build.sh", r.arguments, true);
            ASSERT_EQ (run.exitCode, 0) << context << ": " << run.errors;

            juce::StringArray made;

            for (const auto& line : run.lines())
                if (line.startsWith ("Made "))
                    made.add (line);

            EXPECT_EQ (made.joinIntoString ("\n"), r.made.joinIntoString ("\n")) << context;
        }
    }
} // namespace
