#include "tests/ChildRun.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <unistd.h>

namespace
{
    const juce::File sourceFolder (BRINDLE_SOURCE_DIR);
    constexpr auto nobody = "65534";

    bool runningAsRoot() { return ::geteuid() == 0; }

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

    /** A copy of the two scripts in a checkout of its own, run with a PATH that holds every
        program of the system but sudo and a dpkg-query that reports the named packages missing. */
    class ScriptSandbox
    {
    public:
        explicit ScriptSandbox (const juce::StringArray& missingPackages)
        {
            for (const auto* name : { "build.sh", "test.sh", "tools/debian-packages.sh" })
            {
                const auto copy = checkout().getChildFile (name);
                copy.getParentDirectory().createDirectory();
                sourceFolder.getChildFile (name).copyFileTo (copy);
            }

            for (const auto* name : { "build.sh", "test.sh" })
                checkout().getChildFile (name).setExecutePermission (true);

            linkSystemProgramsButSudo();
            writeDpkgQuery (missingPackages);

            // Owned by a user other than root, as a user's checkout is.
            if (runningAsRoot())
                chownTo (sandbox.folder, juce::String (nobody) + ":" + nobody);
        }

        juce::File checkout() const { return sandbox.file ("checkout"); }

        /** Runs the script as root, or as nobody when dropRoot and the test runs as root. */
        ChildRun run (const juce::String& script, const juce::StringArray& arguments, bool dropRoot) const
        {
            juce::StringArray command;

            if (dropRoot && runningAsRoot())
                command.addArray ({ "setpriv", "--reuid", nobody, "--regid", nobody, "--clear-groups" });

            command.addArray ({ "env",
                                "-C",
                                checkout().getFullPathName(),
                                "PATH=" + bin().getFullPathName(),
                                "bash",
                                script });
            command.addArray (arguments);
            return ChildRun::withErrorsApart (command, 60000);
        }

        static void chownTo (const juce::File& folder, const juce::String& owner)
        {
            juce::ChildProcess chown;
            ASSERT_TRUE (chown.start (juce::StringArray{ "chown", "-R", owner, folder.getFullPathName() }));
            chown.waitForProcessToFinish (10000);
        }

        /** Puts a script in place of the system's program (the link, not what it points to). */
        void replaceProgram (const juce::String& name, const juce::String& text) const
        {
            const auto program = bin().getChildFile (name);
            program.deleteFile();
            program.replaceWithText (text, false, false, "\n");
            program.setExecutePermission (true);
        }

    private:
        juce::File bin() const { return sandbox.file ("bin"); }

        void linkSystemProgramsButSudo() const
        {
            bin().createDirectory();

            for (const auto* folder : { "/usr/sbin", "/usr/bin" })
                for (const auto& entry : juce::RangedDirectoryIterator (juce::File (folder), false))
                    if (const auto name = entry.getFile().getFileName(); name != "sudo")
                        entry.getFile().createSymbolicLink (bin().getChildFile (name), true);
        }

        void writeDpkgQuery (const juce::StringArray& missingPackages) const
        {
            replaceProgram ("dpkg-query",
                            "#!/bin/bash\n"
                            "package=${!#}\n"
                            "case \" "
                                + missingPackages.joinIntoString (" ")
                                + " \" in *\" $package \"*) echo \"dpkg-query: no packages found matching "
                                  "$package\" >&2; exit 1 ;; esac\n"
                                  "echo -n 'install ok installed'\n");
        }

        const TempFolder sandbox;
    };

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
            const char* missing;
        };

        const Case cases[] = { { "build.sh", {}, "juce-modules-source" },
                               { "build.sh", { "--build-only", "--tests" }, "xdotool" },
                               { "build.sh", { "--windows" }, "wine64" },
                               { "build.sh", { "--packages" }, "lintian" },
                               { "test.sh", {}, "fluxbox" } };

        const auto packages = everyPackage();
        ASSERT_GT (packages.size(), 10);
        const auto command =
            "  apt-get update && apt-get install -y --no-install-recommends " + packages.joinIntoString (" ");

        for (const auto& c : cases)
        {
            const ScriptSandbox sandbox ({ c.missing });
            const auto before = listingOf (sandbox.checkout());
            const auto run = sandbox.run (c.script, c.arguments, true);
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
            EXPECT_EQ (listingOf (sandbox.checkout()), before) << context;
        }
    }

    // What root builds in a user's checkout is the user's afterwards; and a build folder that is
    // still root's stops the user's build with the way out rather than "Permission denied".
    TEST (ScriptPackages, RootBuildingInAUsersCheckoutHandsTheBuildFolderBack)
    {
        if (!runningAsRoot())
            GTEST_SKIP() << "needs root";

        const ScriptSandbox sandbox ({});
        // cmake stands in for the build: it makes the files a build would.
        sandbox.replaceProgram ("cmake",
                                "#!/bin/bash\n"
                                "while [ $# -gt 0 ]; do case $1 in -B | --build) mkdir -p \"$2/sub\"; touch "
                                "\"$2/sub/made\"; shift ;; esac; shift; done\n");

        const auto asRoot = sandbox.run ("build.sh", { "--build-only" }, false);
        ASSERT_EQ (asRoot.exitCode, 0) << asRoot.errors;
        const auto made = sandbox.checkout().getChildFile ("build/sub/made");
        ASSERT_TRUE (made.existsAsFile());

        juce::ChildProcess stat;
        stat.start (juce::StringArray{ "stat", "-c", "%u", made.getFullPathName() },
                    juce::ChildProcess::wantStdOut);
        EXPECT_EQ (stat.readAllProcessOutput().trim(), nobody);

        // As it was before root's builds handed the folder back.
        ScriptSandbox::chownTo (sandbox.checkout().getChildFile ("build"), "0:0");
        const auto asOwner = sandbox.run ("build.sh", { "--build-only" }, true);
        EXPECT_EQ (asOwner.exitCode, 1);
        EXPECT_TRUE (asOwner.errors.contains ("holds files of another user")
                     && asOwner.errors.contains ("chown -R"))
            << asOwner.errors;
    }
} // namespace
