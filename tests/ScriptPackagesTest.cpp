#include "tests/ScriptSandbox.h"

namespace
{
    const juce::File sourceFolder (BRINDLE_SOURCE_DIR);

    // Every path below the folder, sorted because the order of a directory walk is not fixed. Two
    // equal listings mean that nothing was added, removed or renamed; changed contents do not
    // show.
    juce::String listingOf (const juce::File& folder)
    {
        juce::StringArray lines;

        for (const auto& entry : juce::RangedDirectoryIterator (folder,
                                                                true,
                                                                "*",
                                                                juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
            lines.add (entry.getFile().getRelativePathFrom (folder));

        lines.sort (false);
        return lines.joinIntoString ("\n");
    }

    // Sources the package list in bash and calls its all_packages function. The "--" fills $0, so
    // the folder arrives as $1, and the quotes keep a path with spaces whole. If cd or source
    // fails, all_packages does not run.
    juce::StringArray everyPackage()
    {
        return ChildRun::of ({ "bash",
                               "-c",
                               "cd \"$1\" && source tools/debian-packages.sh && all_packages",
                               "--",
                               sourceFolder.getFullPathName() },
                             false)
            .lines();
    }

    // Without root or sudo there is nothing a script can install: it says so in one line, gives
    // an administrator the one command that installs everything, and leaves the checkout as it is.
    TEST (ScriptPackages, WithoutRootOrSudoTheScriptsNameTheCommandAndCreateNothing)
    {
        struct Case
        {
            const char* script;
            juce::StringArray arguments;
            // The one package dpkg-query reports missing, chosen among those the command line
            // needs.
            const char* missing;
        };

        const Case cases[] = { { "build.sh", {}, "juce-modules-source" },
                               { "build.sh", { "--build-only", "--tests" }, "xdotool" },
                               { "build.sh", { "--windows" }, "wine64" },
                               { "build.sh", { "--packages" }, "lintian" },
                               { "test.sh", {}, "fluxbox" } };

        const auto packages = everyPackage();
        // Stops here if the list could not be read, since the command expected below is made from
        // it.
        ASSERT_GT (packages.size(), 10);
        auto distinct = packages;
        distinct.removeDuplicates (false);
        EXPECT_EQ (distinct, packages) << "a package is named twice";
        // The command names the whole list, not just the missing package, so that an administrator
        // has to run it only once.
        const auto command = "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y "
                             "--no-install-recommends "
                             + packages.joinIntoString (" ");

        for (const auto& c : cases)
        {
            // The sandbox's PATH has no sudo, and the run below drops root, so neither way to
            // install is open.
            const ScriptSandbox sandbox ({ c.missing });
            const auto before = listingOf (sandbox.checkout());
            const auto run = sandbox.run (c.script, c.arguments, true);
            // The parentheses make a juce::String first; two plain char pointers cannot be added.
            const auto context = c.script + (" " + c.arguments.joinIntoString (" "));

            EXPECT_EQ (run.exitCode, 1) << context;
            EXPECT_EQ (run.output, "") << context;
            const auto lines = juce::StringArray::fromLines (run.errors.trimEnd());
            ASSERT_EQ (lines.size(), 2) << context << ":\n" << run.errors;
            EXPECT_EQ (lines[0],
                       "Missing Debian packages (" + juce::String (c.missing)
                           + "), and installing them needs root or sudo. As root, run:")
                << context;
            EXPECT_EQ (lines[1], command) << context;
            EXPECT_TRUE (packages.contains (c.missing)) << c.missing;
            // Not even the build folder or a log may appear when the script gives up.
            EXPECT_EQ (listingOf (sandbox.checkout()), before) << context;
        }
    }

    // Steps share packages, and a set-up may run without a terminal: each missing package is
    // installed once, named once, and apt takes its defaults instead of asking (jackd2 asks).
    TEST (ScriptPackages, EachMissingPackageIsInstalledOnceWithoutAQuestion)
    {
        struct Case
        {
            juce::StringArray arguments;
            juce::StringArray missing;
        };

        const Case cases[] = { { { "--build-only", "--tests", "--windows", "--dist" },
                                 { "file", "dpkg-dev", "xdotool" } },
                               { { "--packages" }, { "lintian", "wine64", "dpkg-dev" } } };

        const auto packages = everyPackage();

        for (const auto& c : cases)
            for (const auto throughSudo : { false, true })
            {
                // The direct way needs a script that runs as root, which only a test run as root
                // can start. The way through sudo works for any user, as root is dropped first.
                if (!throughSudo && !ScriptSandbox::runningAsRoot())
                    continue;

                const auto context = c.arguments.joinIntoString (" ") + (throughSudo ? ", through sudo" : "");
                const ScriptSandbox sandbox (c.missing);
                sandbox.replaceCmakeWithAStandIn();
                sandbox.replaceProgram ("sudo", "#!/bin/bash\nexec \"$@\"\n");
                // Installs nothing, but logs a line for each call: the DEBIAN_FRONTEND it was
                // given, what its standard input is linked to, and its arguments. The log lies
                // beside the checkout, in a folder that the user of the run may write to.
                sandbox.replaceProgram ("apt-get",
                                        "#!/bin/bash\necho \"DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} "
                                        "stdin=$(readlink /proc/self/fd/0) $*\" >>'"
                                            + sandbox.file ("apt-get.log").getFullPathName() + "'\n");

                const auto run = sandbox.run ("build.sh", c.arguments, throughSudo);
                EXPECT_EQ (run.exitCode, 0) << context << ": " << run.errors;

                juce::StringArray expected;

                // Takes the order from the full list, not from the case, and names each package
                // once even where several steps need it. Both cases come to 3 packages.
                for (const auto& package : packages)
                    if (c.missing.contains (package))
                        expected.add (package);

                EXPECT_EQ (run.lines()[0],
                           "Installing " + juce::String (expected.size()) + " Debian packages: "
                               + expected.joinIntoString (" ") + " (log: build/logs/apt.log)")
                    << context;
                const auto calls =
                    juce::StringArray::fromLines (sandbox.file ("apt-get.log").loadFileAsString().trimEnd());
                // One update and one install for all steps together; an install for each step
                // would log more lines.
                ASSERT_EQ (calls.size(), 2) << context;
                // Only the end is compared, which leaves open what DEBIAN_FRONTEND is for the
                // update.
                EXPECT_TRUE (calls[0].endsWith (" stdin=/dev/null update")) << context << ": " << calls[0];
                EXPECT_EQ (
                    calls[1],
                    "DEBIAN_FRONTEND=noninteractive stdin=/dev/null install -y --no-install-recommends "
                        + expected.joinIntoString (" "))
                    << context;
            }
    }

    // What root builds in a user's checkout is the user's afterwards; and a build folder that is
    // still root's stops the user's build with the way out rather than "Permission denied".
    TEST (ScriptPackages, RootBuildingInAUsersCheckoutHandsTheBuildFolderBack)
    {
        if (!ScriptSandbox::runningAsRoot())
            GTEST_SKIP() << "needs root";

        const ScriptSandbox sandbox ({});
        sandbox.replaceCmakeWithAStandIn();

        // Stays root in a checkout that belongs to nobody, so whatever cmake makes is root's until
        // the script hands it over.
        const auto asRoot = sandbox.run ("build.sh", { "--build-only" }, false);
        ASSERT_EQ (asRoot.exitCode, 0) << asRoot.errors;
        const auto made = sandbox.checkout().getChildFile ("build/sub/made");
        ASSERT_TRUE (made.existsAsFile());

        juce::ChildProcess stat;
        // %u prints the owner as a number, which is the form nobody has here: 65534.
        stat.start (juce::StringArray{ "stat", "-c", "%u", made.getFullPathName() },
                    juce::ChildProcess::wantStdOut);
        EXPECT_EQ (stat.readAllProcessOutput().trim(), ScriptSandbox::nobody);

        // As it was before root's builds handed the folder back.
        ScriptSandbox::chownTo (sandbox.checkout().getChildFile ("build"), "0:0");
        // The same command, now as the checkout's owner, who may not write in the build folder.
        const auto asOwner = sandbox.run ("build.sh", { "--build-only" }, true);
        EXPECT_EQ (asOwner.exitCode, 1);
        EXPECT_TRUE (asOwner.errors.contains ("holds files of another user")
                     && asOwner.errors.contains ("chown -R"))
            << asOwner.errors;
    }
} // namespace
