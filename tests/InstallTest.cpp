/*
 * Starts the install script as a child process in a temporary home folder and compares the lines
 * it prints and the files it leaves with what the build and preset folders hold. The fixture sets
 * HOME for the child and for the test process alike, because JUCE works out the presets folder in
 * the test while the script finds it on its own, and the two must agree. Results are mostly
 * compared as sets of full paths, so a stray file fails a test just as a missing one does. Apart
 * from the refused build folder, each test installs before it uninstalls.
 */
#include "core/BrindleIdentity.h"
#include "tests/ChildRun.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <set>

namespace
{
    const juce::File installScript (BRINDLE_INSTALL_SCRIPT);
    const juce::File buildFolder (BRINDLE_BUILD_DIR);
    const juce::File factoryPresets (BRINDLE_FACTORY_PRESETS);

    using Paths = std::set<juce::String>;

    // Walks the folder to its full depth. The kinds passed in do not ask to ignore hidden files,
    // so dot folders such as .vst are walked too, while symbolic links are not followed. A set
    // makes two snapshots comparable whatever order the file system returns.
    Paths pathsUnder (const juce::File& folder, juce::File::TypesOfFileToFind kind)
    {
        Paths paths;

        for (const auto& found : folder.findChildFiles (kind, true, "*", juce::File::FollowSymlinks::no))
            paths.insert (found.getFullPathName());

        return paths;
    }

    Paths filesUnder (const juce::File& folder) { return pathsUnder (folder, juce::File::findFiles); }
    Paths foldersUnder (const juce::File& folder) { return pathsUnder (folder, juce::File::findDirectories); }

    /** The paths a run printed after the word, one a line. */
    Paths named (const ChildRun& run, const juce::String& word)
    {
        // The space after the word keeps a longer word with the same start from matching. The cut
        // is at the first space only, so a path with spaces stays whole: "installed /h/My Music/a"
        // gives "/h/My Music/a".
        Paths paths;

        for (const auto& line : run.lines())
            if (line.startsWith (word + " "))
                paths.insert (line.fromFirstOccurrenceOf (" ", false, false));

        return paths;
    }

    /** The install step for a user whose home is a fresh folder. */
    class InstallStep : public ::testing::Test
    {
    protected:
        // The variable belongs to the whole test process and outlives the fixture, so each new
        // fixture has to set it again before presetsFolder() is asked.
        InstallStep()
        {
            // JUCE finds the documents folder, where the Load dialog starts, from HOME.
            ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
        }

        // Goes through env to fix the child's environment: with XDG_DATA_HOME unset, the record
        // must land under .local/share, where record() looks, whatever the setting of the person
        // running the tests.
        ChildRun run (const juce::StringArray& arguments)
        {
            // A user who names no data folder of their own, where the record then goes.
            juce::StringArray command{ "env",
                                       "-u",
                                       "XDG_DATA_HOME",
                                       "HOME=" + home.folder.getFullPathName(),
                                       installScript.getFullPathName() };
            command.addArray (arguments);
            return ChildRun::of (command, true, 60000);
        }

        // Asked of JUCE on every call and not stored, because the answer also depends on
        // .config/user-dirs.dirs and on whether the folder named there exists, which one test
        // changes between calls.
        juce::File presetsFolder() const
        {
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                .getChildFile ("Brindle");
        }

        /** Each file the step should install, with the file it copies. */
        std::map<juce::String, juce::File> expectedCopies() const
        {
            std::map<juce::String, juce::File> copies;
            // Takes a single file or a whole folder. A file is entered under the destination
            // itself; a folder adds each file at any depth under its relative path, so
            // LV2/Brindle.lv2/x.ttl maps to .lv2/Brindle.lv2/x.ttl. A source that does not exist
            // adds nothing.
            const auto addTree = [&] (const juce::File& source, const juce::File& destination)
            {
                if (source.existsAsFile())
                    copies[destination.getFullPathName()] = source;

                for (const auto& file : source.findChildFiles (juce::File::findFiles, true))
                    copies[destination.getChildFile (file.getRelativePathFrom (source)).getFullPathName()] =
                        file;
            };

            addTree (buildFolder.getChildFile ("Brindle.so"), home.file (".vst/Brindle.so"));
            addTree (buildFolder.getChildFile ("VST3/Brindle.vst3"), home.file (".vst3/Brindle.vst3"));
            addTree (buildFolder.getChildFile ("LV2/Brindle.lv2"), home.file (".lv2/Brindle.lv2"));
            addTree (buildFolder.getChildFile ("Brindle.clap"), home.file (".clap/Brindle.clap"));
            addTree (factoryPresets, presetsFolder());
            // Where VST3 hosts look for the vendor's and the plug-in's presets.
            addTree (juce::File (BRINDLE_VST3_PRESETS),
                     home.file (".vst3/presets/" + juce::String (BrindleIdentity::vendor) + "/"
                                + BrindleIdentity::name));
            return copies;
        }

        /** A file of the user's, in a folder that may not exist yet. */
        juce::File writeUsersFile (const juce::File& file, const juce::String& text) const
        {
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (file.replaceWithText (text));
            return file;
        }

        /** Where the step records what it installed. */
        juce::File record() const { return home.file (".local/share/brindle/installed-files"); }

        const TempFolder home;
    };

    TEST_F (InstallStep, InstallsAndUninstallsExactlyTheFilesItNames)
    {
        // The user's own files beside ours stay as they are.
        writeUsersFile (home.file (".vst/Other.so"), "another plug-in");
        writeUsersFile (presetsFolder().getChildFile ("mine.xml"), "<BrindleState M11=\"2\"/>");
        const auto before = filesUnder (home.folder);
        const auto foldersBefore = foldersUnder (home.folder);

        const auto installed = run ({ "--install", buildFolder.getFullPathName() });
        ASSERT_EQ (installed.exitCode, 0) << installed.lines().joinIntoString ("\n");

        const auto copies = expectedCopies();
        Paths expected;

        for (const auto& [path, source] : copies)
        {
            expected.insert (path);
            EXPECT_TRUE (juce::File (path).hasIdenticalContentTo (source)) << path;
        }

        EXPECT_EQ (named (installed, "installed"), expected);
        auto after = filesUnder (home.folder);

        // Erasing returns 1 only if the path is still there, so this checks that the user's files
        // survived and strips them from the set at once. The record goes the same way, as it is
        // not among the files named as installed, and the remainder must be exactly the copies.
        for (const auto& path : before)
            EXPECT_EQ (after.erase (path), 1u) << path;

        EXPECT_EQ (after.erase (record().getFullPathName()), 1u);
        EXPECT_EQ (after, expected);

        const auto removed = run ({ "--uninstall" });
        ASSERT_EQ (removed.exitCode, 0) << removed.lines().joinIntoString ("\n");
        EXPECT_EQ (named (removed, "removed"), expected);
        // The record must be gone too, since the earlier snapshot lacks it. The folders .vst and
        // the presets folder stay because they held the user's files before, while .vst3, .lv2,
        // .clap and .local must disappear.
        EXPECT_EQ (filesUnder (home.folder), before);
        EXPECT_EQ (foldersUnder (home.folder), foldersBefore);
    }

    // A file whose content is no longer what the step installed is the user's, and a folder the
    // user had before stays, even empty; the folders the step made go once they are empty.
    TEST_F (InstallStep, KeepsWhatTheUserChangedAndRemovesOnlyTheEmptyFoldersItMade)
    {
        home.file (".lv2").createDirectory();
        ASSERT_EQ (run ({ "--install", buildFolder.getFullPathName() }).exitCode, 0);
        const auto edited = presetsFolder().getChildFile ("swap.xml");
        const juce::String usersText = "<BrindleState M11=\"0\" M12=\"0.9\" M21=\"0.9\" M22=\"0\"/>";
        ASSERT_TRUE (edited.replaceWithText (usersText));
        const auto kept = [] (const juce::File& file)
        { return "kept " + file.getFullPathName() + " (changed since it was installed)"; };

        const auto again = run ({ "--install", buildFolder.getFullPathName() });
        ASSERT_EQ (again.exitCode, 0);
        EXPECT_TRUE (again.lines().contains (kept (edited))) << again.lines().joinIntoString ("\n");
        EXPECT_FALSE (named (again, "installed").count (edited.getFullPathName()));
        EXPECT_EQ (edited.loadFileAsString(), usersText);

        // Replaced only after the second install, so the uninstall is the first run to meet this
        // change.
        const auto replaced = home.file (".vst/Brindle.so");
        ASSERT_TRUE (replaced.replaceWithText ("a build of the user's own"));

        const auto removed = run ({ "--uninstall" });
        ASSERT_EQ (removed.exitCode, 0);
        EXPECT_TRUE (removed.lines().contains (kept (edited))) << removed.lines().joinIntoString ("\n");
        EXPECT_TRUE (removed.lines().contains (kept (replaced))) << removed.lines().joinIntoString ("\n");
        EXPECT_EQ (edited.loadFileAsString(), usersText);
        EXPECT_EQ (filesUnder (home.folder),
                   Paths ({ edited.getFullPathName(), replaced.getFullPathName() }));
        // .lv2 stays though empty, as it was there first; .vst and the presets folder each hold a
        // kept file, and Documents holds the presets folder. Any other folder, such as .vst3 or
        // .local, fails the comparison.
        EXPECT_EQ (foldersUnder (home.folder),
                   Paths ({ home.file (".lv2").getFullPathName(),
                            home.file (".vst").getFullPathName(),
                            home.file ("Documents").getFullPathName(),
                            presetsFolder().getFullPathName() }));
    }

    // An install made before the step kept its record: what lies at the plug-ins' places and the
    // presets that are still the factory ones go, a changed preset stays.
    TEST_F (InstallStep, WithoutARecordRemovesThePluginsAndTheUnchangedPresets)
    {
        ASSERT_EQ (run ({ "--install", buildFolder.getFullPathName() }).exitCode, 0);
        ASSERT_TRUE (record().deleteFile());
        // Those installs had no VST3 preset files yet.
        ASSERT_TRUE (home.file (".vst3/presets").deleteRecursively());
        const auto edited = presetsFolder().getChildFile ("mono.xml");
        ASSERT_TRUE (edited.replaceWithText ("<BrindleState M11=\"0.4\"/>"));

        ASSERT_EQ (run ({ "--uninstall" }).exitCode, 0);
        EXPECT_EQ (filesUnder (home.folder), Paths ({ edited.getFullPathName() }));
        // filesUnder() lists files alone, so an empty bundle folder left behind would pass the
        // check above; exists() catches that as well.
        EXPECT_FALSE (home.file (".vst3/Brindle.vst3").exists());
        EXPECT_FALSE (home.file (".lv2/Brindle.lv2").exists());
        EXPECT_FALSE (home.file (".clap/Brindle.clap").exists());
    }

    TEST_F (InstallStep, PutsThePresetsWhereTheLoadDialogStarts)
    {
        struct Documents
        {
            const char* userDirs; // null: no ~/.config/user-dirs.dirs
            const char* folderToCreate;
        };
        // The first row has no settings file and means the default Documents folder, the second
        // names a folder that exists, and the third names one that is never created, for which
        // JUCE falls back to Documents.
        const Documents table[] = {
            { nullptr, nullptr },
            { "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers" },
            { "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n", nullptr },
        };

        for (const auto& row : table)
        {
            SCOPED_TRACE (row.userDirs == nullptr ? "no user-dirs.dirs" : row.userDirs);
            // The rows share one home, so the settings of the previous row have to go first.
            // Papers remains after the second row, but the third names another folder.
            home.file (".config").deleteRecursively();

            if (row.userDirs != nullptr)
                writeUsersFile (home.file (".config/user-dirs.dirs"), row.userDirs);

            if (row.folderToCreate != nullptr)
                home.file (row.folderToCreate).createDirectory();

            ASSERT_TRUE (run ({ "--install", buildFolder.getFullPathName() }).exitCode == 0);
            EXPECT_TRUE (presetsFolder().getChildFile ("swap.xml").existsAsFile())
                << presetsFolder().getFullPathName();
            ASSERT_TRUE (run ({ "--uninstall" }).exitCode == 0);
            EXPECT_FALSE (presetsFolder().exists());
        }
    }

    TEST_F (InstallStep, RefusesABuildFolderWithoutThePlugins)
    {
        // This folder is never created. Finding no files at all also covers the record, which a
        // refused install must not write.
        const auto result = run ({ "--install", home.file ("no-build").getFullPathName() });

        EXPECT_NE (result.exitCode, 0);
        EXPECT_TRUE (filesUnder (home.folder).empty());
    }
} // namespace
