/*
 * Tests the directory list, the stepping, the dialogs and the preferences of FileManager on real
 * files in temporary folders. A subclass makes the manager's state accessible and gives it a fake
 * dialog that answers at once, so a chooser call has finished when it returns. A test brings the
 * manager into a state by scan, startInDirectory or a dialog answer, acts on it, and then reads
 * the current file, the index and the listed names. Table rows each get a manager of their own, so
 * nothing carries over from one row to the next.
 */
#include "toolkit/FileManager.h"
#include "tests/FakeFileDialogs.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Names = std::vector<const char*>;

    // Decodes the names as UTF-8, because juce::String's plain constructor from a char pointer is
    // meant for ASCII and would garble the multi-byte names in the sorting table.
    juce::StringArray utf8Names (const Names& names)
    {
        juce::StringArray result;

        for (const auto* name : names)
            result.add (juce::String::fromUTF8 (name));

        return result;
    }

    class TestFileManager : public FileManager
    {
    public:
        TestFileManager()
        {
            auto owned = std::make_unique<FakeFileDialogs>();
            // Kept for the tests, which set answers and read requests through it after the manager
            // has taken ownership.
            fake = owned.get();
            setFileDialogs (std::move (owned));
        }

        using FileManager::currentDirectory;
        using FileManager::currentFileName;
        using FileManager::currentFilePath;
        using FileManager::currentIndex;
        using FileManager::defaultExtension;

        // Brings the manager into the state a chosen file would leave, without a dialog. The
        // members are set before rescanDirectory, which lists currentDirectory and looks for the
        // current file in it. The name need not exist: with an empty or unknown one the index
        // becomes 0.
        void scan (const juce::File& folder, const juce::String& name)
        {
            currentDirectory = folder.getFullPathName();
            currentFileName = name;
            currentFilePath = folder.getChildFile (name).getFullPathName();
            rescanDirectory();
        }

        juce::StringArray listedNames() const
        {
            juce::StringArray names;

            for (const auto& file : fileList)
                names.add (file.getFileName());

            return names;
        }

        FakeFileDialogs* fake;
    };

    // The content is the same for each file, since only names and presence matter to the list.
    void createFiles (const TempFolder& temp, const Names& names)
    {
        for (const auto& name : utf8Names (names))
            temp.write (name, "x");
    }

    struct Listing
    {
        Names files;
        Names folders;
        Names expected;
    };

    TEST (FileManager, ListsEveryPlainFileSortedByUtf16CodeUnits)
    {
        // Capitals come before small letters, as 'B' is 0x42, 'C' 0x43 and 'a' 0x61. Hidden files
        // are listed like others, while folders are left out, hidden or not.
        const Listing table[] = {
            { { "B.xml", "a.xml", "C.xml" }, {}, { "B.xml", "C.xml", "a.xml" } },
            { { "preset.xml", "notes.txt", ".hidden" },
              { "sub", ".git" },
              { ".hidden", "notes.txt", "preset.xml" } },
            // U+1F600 is a surrogate pair in UTF-16, so it sorts before U+FF21 there, not after.
            { { "a.xml", "\xef\xbc\xa1", "_x", "\xf0\x9f\x98\x80", "Z", "a", "1x" },
              {},
              { "1x", "Z", "_x", "a", "a.xml", "\xf0\x9f\x98\x80", "\xef\xbc\xa1" } },
        };

        for (const auto& row : table)
        {
            const TempFolder temp;
            createFiles (temp, row.files);

            for (const auto& folder : utf8Names (row.folders))
                temp.file (folder).createDirectory();

            TestFileManager manager;
            manager.scan (temp.folder, {});
            // The failure text uses the first expected name, so no row may expect an empty list.
            EXPECT_EQ (manager.listedNames(), utf8Names (row.expected)) << row.expected.front();
            // With no current file the index rests on the first entry.
            EXPECT_EQ (manager.currentIndex, 0);
        }
    }

    // The manager starts with current as its file, whether that exists or not. The list of
    // expected names needs one entry for each character of steps, as it is indexed by the step.
    struct Stepping
    {
        Names files;
        const char* current;
        const char* steps; // '+' next, '-' previous
        Names expected;    // the current file after each step
    };

    TEST (FileManager, StepsThroughTheListWrappingAroundBothWays)
    {
        // From b in a, b, c the steps "++-" go to index 2, wrap to 0 and wrap back to 2. A current
        // file that is not in the list counts as index 0, so a step forward gives b and a step
        // back wraps to c. With an empty list the current file stays as it is.
        const Stepping table[] = {
            { {}, "gone.xml", "+-", { "gone.xml", "gone.xml" } },
            { { "only.xml" }, "only.xml", "+-", { "only.xml", "only.xml" } },
            { { "a", "b", "c" }, "b", "++-", { "c", "a", "c" } },
            { { "a", "b", "c" }, "a", "--", { "c", "b" } },
            { { "a", "b", "c" }, "zzz", "+", { "b" } },
            { { "a", "b", "c" }, "zzz", "-", { "c" } },
        };

        for (const auto& row : table)
        {
            const TempFolder temp;
            createFiles (temp, row.files);
            TestFileManager manager;
            manager.scan (temp.folder, row.current);

            for (size_t i = 0; row.steps[i] != 0; ++i)
            {
                if (row.steps[i] == '+')
                    manager.stepToNextFile();
                else
                    manager.stepToPreviousFile();

                // Shows the steps done so far, for instance "b ++" when the second step of the
                // third row fails.
                const auto trace =
                    juce::String (row.current) + " " + juce::String (row.steps).substring (0, (int) i + 1);
                EXPECT_EQ (manager.currentFileName, row.expected[i]) << trace;
                EXPECT_EQ (manager.getCurrentFile(), temp.file (row.expected[i])) << trace;
                EXPECT_EQ (manager.currentDirectory, temp.folder.getFullPathName()) << trace;
            }
        }
    }

    TEST (FileManager, StepOntoAFileDeletedSinceTheScanMovesOnlyTheIndex)
    {
        const TempFolder temp;
        createFiles (temp, { "a", "b", "c" });
        TestFileManager manager;
        manager.scan (temp.folder, "b");
        // Deleted after the scan, so the manager's list still holds c; stepping does not list the
        // folder again.
        ASSERT_TRUE (temp.file ("c").deleteFile());

        manager.stepToNextFile();
        // The index goes from 1 to 2 although the file stays b. The next step therefore starts
        // from 2 and wraps to a; had the index stayed at 1, each step would try the deleted c
        // again and never get past it.
        EXPECT_EQ (manager.currentIndex, 2);
        EXPECT_EQ (manager.currentFileName, "b");
        EXPECT_EQ (manager.getCurrentFile(), temp.file ("b"));

        manager.stepToNextFile();
        EXPECT_EQ (manager.currentIndex, 0);
        EXPECT_EQ (manager.currentFileName, "a");
        EXPECT_EQ (manager.listedNames(), juce::StringArray ({ "a", "b", "c" }));
    }

    TEST (FileManager, ScanOfAMissingFolderKeepsTheList)
    {
        const TempFolder temp;
        createFiles (temp, { "a", "b" });
        TestFileManager manager;
        manager.scan (temp.folder, "b");

        // One path does not exist and the other names a plain file; neither can be listed as a
        // folder.
        for (const auto& notAFolder : { temp.file ("missing"), temp.file ("a") })
        {
            manager.currentDirectory = notAFolder.getFullPathName();
            manager.rescanDirectory();
            EXPECT_EQ (manager.listedNames(), juce::StringArray ({ "a", "b" })) << notAFolder.getFileName();
            // The index has to survive with the list, so that a later step still goes on from b.
            EXPECT_EQ (manager.currentIndex, 1) << notAFolder.getFileName();
        }
    }

    // A start folder is listed at once, so the steps go through it before any dialog was used;
    // with no current file a step goes on from the first entry, as after any scan.
    TEST (FileManager, StartFolderIsListedAndSteppedThroughAndAMissingOneChangesNothing)
    {
        const TempFolder temp;
        createFiles (temp, { "a", "b", "c" });

        TestFileManager started;
        started.startInDirectory (temp.folder);
        EXPECT_EQ (started.listedNames(), juce::StringArray ({ "a", "b", "c" }));
        // The first entry counts as already reached: index 0 becomes 1, so the first step gives b,
        // and a comes up only after wrapping.
        started.stepToNextFile();
        EXPECT_EQ (started.getCurrentFile(), temp.file ("b"));

        // A second manager is needed because the first has moved on to b. From index 0 a step back
        // wraps to 2, which is c.
        TestFileManager backwards;
        backwards.startInDirectory (temp.folder);
        backwards.stepToPreviousFile();
        EXPECT_EQ (backwards.getCurrentFile(), temp.file ("c"));

        // The fake has no answer set, so this is a cancel, and a null callback has to be accepted.
        // Only the recorded request matters: the dialog opens in the start folder.
        started.chooseFileAndLoad ("Open It", nullptr);
        ASSERT_EQ (started.fake->requests.size(), 1u);
        EXPECT_EQ (started.fake->requests[0].startFolder, temp.folder);

        for (const auto& notAFolder : { temp.file ("missing"), temp.file ("a") })
        {
            // A fresh manager has an empty directory, which shows that the refused start folder
            // was not stored.
            TestFileManager manager;
            manager.startInDirectory (notAFolder);
            manager.stepToNextFile();
            EXPECT_EQ (manager.currentDirectory, "") << notAFolder.getFileName();
            EXPECT_EQ (manager.getCurrentFile(), juce::File()) << notAFolder.getFileName();
        }
    }

    TEST (FileManager, ConfirmedDialogSetsTheCurrentFileAndRescans)
    {
        const TempFolder temp;
        createFiles (temp, { "a", "b", "c" });
        TestFileManager manager;
        std::vector<bool> results;
        const auto record = [&results] (bool fileChosen) { results.push_back (fileChosen); };

        // The fake calls back before chooseFileAndLoad returns, so the result can be checked
        // without a message loop.
        manager.fake->answer = temp.file ("b");
        manager.chooseFileAndLoad ("Open It", record);

        EXPECT_EQ (results, std::vector<bool>{ true });
        EXPECT_EQ (manager.currentFilePath, temp.file ("b").getFullPathName());
        EXPECT_EQ (manager.currentFileName, "b");
        EXPECT_EQ (manager.currentDirectory, temp.folder.getFullPathName());
        EXPECT_EQ (manager.listedNames(), juce::StringArray ({ "a", "b", "c" }));
        EXPECT_EQ (manager.currentIndex, 1);

        manager.fake->answer = temp.file ("c");
        manager.chooseFileAndSave ("Save It", record);
        EXPECT_EQ (results, (std::vector<bool>{ true, true }));
        EXPECT_EQ (manager.currentFileName, "c");
        // The rescan after the save finds c at the end of the list, so the index moves along with
        // the file.
        EXPECT_EQ (manager.currentIndex, 2);

        const auto& requests = manager.fake->requests;
        ASSERT_EQ (requests.size(), 2u);
        EXPECT_EQ (requests[0].title, "Open It");
        // Nothing had set a directory before the first request, so it starts in the user's
        // documents. The second starts in the folder of the file chosen by the first.
        EXPECT_EQ (requests[0].startFolder,
                   juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
        EXPECT_EQ (requests[0].patterns, "*");
        EXPECT_FALSE (requests[0].forSaving);
        EXPECT_EQ (requests[1].title, "Save It");
        EXPECT_EQ (requests[1].startFolder, temp.folder);
        EXPECT_TRUE (requests[1].forSaving);
    }

    TEST (FileManager, CancelledDialogChangesNothing)
    {
        const TempFolder temp;
        createFiles (temp, { "a", "b" });
        TestFileManager manager;
        manager.scan (temp.folder, "b");
        // c is added after the scan, so a cancel that wrongly listed the folder again would show
        // up as a third name.
        createFiles (temp, { "c" });
        std::vector<bool> results;
        const auto record = [&results] (bool fileChosen) { results.push_back (fileChosen); };

        manager.chooseFileAndLoad ("Open", record);
        manager.chooseFileAndSave ("Save", record);

        // A cancel still calls back, with false, so a caller waiting for the outcome hears of it.
        EXPECT_EQ (results, (std::vector<bool>{ false, false }));
        EXPECT_EQ (manager.getCurrentFile(), temp.file ("b"));
        EXPECT_EQ (manager.currentFileName, "b");
        EXPECT_EQ (manager.currentDirectory, temp.folder.getFullPathName());
        EXPECT_EQ (manager.listedNames(), juce::StringArray ({ "a", "b" }));
        EXPECT_EQ (manager.currentIndex, 1);
    }

    struct ChosenName
    {
        bool saving;
        const char* defaultExtension;
        const char* chosen;
        const char* expected;
    };

    TEST (FileManager, SaveDialogGivesTheChosenFileTheDefaultExtension)
    {
        // A different extension is replaced and not added to: preset.txt becomes preset.xml. The
        // comparison ignores case, so preset.XML keeps its spelling, and only the part after the
        // last dot counts in my.preset.xml. An empty default extension leaves the name alone, and
        // so does loading.
        const ChosenName table[] = {
            { true, ".xml", "preset", "preset.xml" },
            { true, ".xml", "preset.txt", "preset.xml" },
            { true, ".xml", "preset.XML", "preset.XML" },
            { true, ".xml", "my.preset.xml", "my.preset.xml" },
            { true, "", "preset", "preset" },
            { true, "", "preset.txt", "preset.txt" },
            { false, ".xml", "preset.txt", "preset.txt" },
        };
        // None of the chosen files is created, so the manager has to accept a dialog's answer that
        // does not exist yet, as a new file to save does not.
        const TempFolder temp;

        for (const auto& row : table)
        {
            TestFileManager manager;
            manager.defaultExtension = row.defaultExtension;
            manager.fake->answer = temp.file (row.chosen);

            if (row.saving)
                manager.chooseFileAndSave ("Save", nullptr);
            else
                manager.chooseFileAndLoad ("Load", nullptr);

            EXPECT_EQ (manager.currentFileName, row.expected) << row.chosen;
            EXPECT_EQ (manager.getCurrentFile(), temp.file (row.expected)) << row.chosen;
            EXPECT_EQ (manager.currentDirectory, temp.folder.getFullPathName()) << row.chosen;
        }
    }

    struct Preferences
    {
        const char* text; // null: no preferences file
        // When true, expected is only the part that follows the path of the executable's folder,
        // which is not known until the test runs.
        bool fromAppFolder;
        const char* expected;
    };

    // The manager looks for its preferences beside the running executable, so the file has to be
    // written there and not in a temporary folder. TearDown also runs after a failed assertion, so
    // no file is left for a later test to read.
    class PreferencesFile : public ::testing::Test
    {
    protected:
        void TearDown() override { file.deleteFile(); }

        const juce::File appFolder =
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        const juce::File file = appFolder.getChildFile ("PreferencesGeneral.xml");
    };

    TEST_F (PreferencesFile, SetsTheDirectoryFromContentFolderAndNamedAttribute)
    {
        // Element attributes are found in any case, but the value ApplicationDirectory stands for
        // the executable's folder only in that exact spelling; with a small first letter it is
        // taken as a path. A missing content attribute means the executable's folder too, and a
        // missing Sub adds nothing. The two values are joined as plain text: "/data" and "/x" give
        // "/data/x". Without readable XML the directory stays.
        const Preferences table[] = {
            { nullptr, false, "/unchanged" },
            { "not xml", false, "/unchanged" },
            { R"(<Prefs ContentDirectoryAbsolute="/data/presets" Sub="/brindle"/>)",
              false,
              "/data/presets/brindle" },
            { R"(<Prefs contentdirectoryabsolute="/data" SUB="/x"/>)", false, "/data/x" },
            { R"(<Prefs ContentDirectoryAbsolute="/data"/>)", false, "/data" },
            { R"(<Prefs ContentDirectoryAbsolute="ApplicationDirectory" Sub="/p"/>)", true, "/p" },
            { R"(<Prefs ContentDirectoryAbsolute="applicationDirectory"/>)", false, "applicationDirectory" },
            { R"(<Prefs Sub="/brindle"/>)", true, "/brindle" },
            { R"(<Prefs/>)", true, "" },
        };

        for (const auto& row : table)
        {
            // Removed first, so that a row without text really finds no file.
            file.deleteFile();

            if (row.text != nullptr)
            {
                ASSERT_TRUE (file.replaceWithText (row.text));
            }

            TestFileManager manager;
            // A starting value that no file contains tells a directory left alone from one that
            // was set to an empty text.
            manager.currentDirectory = "/unchanged";
            manager.currentFileName = "keep.xml";
            manager.setDirectoryFromPreferences ("Sub");

            const auto expected =
                (row.fromAppFolder ? appFolder.getFullPathName() : juce::String()) + row.expected;
            EXPECT_EQ (manager.currentDirectory, expected) << (row.text != nullptr ? row.text : "no file");
            EXPECT_EQ (manager.currentFileName, "keep.xml");
        }
    }
} // namespace
