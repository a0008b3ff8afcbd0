#pragma once

#include "tests/ChildRun.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <unistd.h>

/** A copy of the two scripts in a checkout of its own, run with a PATH that holds every program of
    the system but sudo and a dpkg-query that reports the named packages missing. Owned by a user
    other than root when the test runs as root, as a user's checkout is.
*/
class ScriptSandbox
{
public:
    static constexpr auto nobody = "65534";

    explicit ScriptSandbox (const juce::StringArray& missingPackages)
    {
        const juce::File sourceFolder (BRINDLE_SOURCE_DIR);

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

        if (runningAsRoot())
            chownTo (sandbox.folder, juce::String (nobody) + ":" + nobody);
    }

    static bool runningAsRoot() { return ::geteuid() == 0; }

    juce::File checkout() const { return sandbox.file ("checkout"); }

    /** A file beside the checkout, for the stand-in programs to write to. */
    juce::File file (const juce::String& name) const { return sandbox.file (name); }

    /** Runs the script as root, or as nobody when dropRoot and the test runs as root. */
    ChildRun run (const juce::String& script, const juce::StringArray& arguments, bool dropRoot) const
    {
        juce::StringArray command;

        if (dropRoot && runningAsRoot())
            command.addArray ({ "setpriv", "--reuid", nobody, "--regid", nobody, "--clear-groups" });

        command.addArray (
            { "env", "-C", checkout().getFullPathName(), "PATH=" + bin().getFullPathName(), "bash", script });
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

    /** A cmake that makes, for each folder it configures or builds, the file FOLDER/sub/made, the
        cache's BRINDLE_TESTS entry when given one, and for the brindle_dist target the package
        FOLDER/dist/made-NAME.pkg; and writes each of its command lines to the file cmake.log. */
    void replaceCmakeWithAStandIn() const
    {
        replaceProgram (
            "cmake",
            "#!/bin/bash\n"
            "echo \"$*\" >>'"
                + file ("cmake.log").getFullPathName()
                + "'\n"
                  "folder= target= tests=\n"
                  "while [ $# -gt 0 ]; do\n"
                  "    case $1 in\n"
                  "        -B | --build) folder=$2; shift ;;\n"
                  "        --target) target=$2; shift ;;\n"
                  "        -DBRINDLE_TESTS=*) tests=${1#*=} ;;\n"
                  "    esac\n"
                  "    shift\n"
                  "done\n"
                  "mkdir -p \"$folder/sub\" && touch \"$folder/sub/made\"\n"
                  "[ -z \"$tests\" ] || echo \"BRINDLE_TESTS:BOOL=$tests\" >\"$folder/CMakeCache.txt\"\n"
                  "if [ \"$target\" = brindle_dist ]; then\n"
                  "    mkdir -p \"$folder/dist\" && touch \"$folder/dist/made-$(basename \"$folder\").pkg\"\n"
                  "fi\n");
    }

    /** The lines the stand-in cmake has logged so far. */
    juce::StringArray cmakeCalls() const
    {
        return juce::StringArray::fromLines (file ("cmake.log").loadFileAsString().trimEnd());
    }

    ScriptSandbox (const ScriptSandbox&) = delete;
    ScriptSandbox& operator= (const ScriptSandbox&) = delete;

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
