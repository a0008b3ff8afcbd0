/*
 * Saves and loads state files through a recording subclass of the manager, in temporary folders,
 * and checks the bytes on disk, the elements handed to restore and the failures reported. Fake
 * file dialogs give the answers a user would and keep what they were asked. The later tests turn
 * to input and folders that must not work: unreadable or oversized files, presets that refer to
 * other files, a read-only folder and a folder in the place of the file.
 */
#include "toolkit/StateFileManager.h"
#include "state/StateFormat.h"
#include "tests/FakeFileDialogs.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

    class RecordingStateFileManager : public StateFileManager
    {
    public:
        // The manager takes ownership of the dialogs, so the plain pointer is taken before the
        // move. It is valid only while the manager keeps these dialogs.
        RecordingStateFileManager()
        {
            auto owned = std::make_unique<FakeFileDialogs>();
            fake = owned.get();
            setFileDialogs (std::move (owned));
        }

        std::unique_ptr<juce::XmlElement> captureStateXml() override
        {
            // An empty text falls through to the base class, so that its default element,
            // <State/>, can be tested too.
            return stateText.isEmpty() ? StateFileManager::captureStateXml() : juce::parseXML (stateText);
        }

        // Records the element as a single line without a header, so tests can compare it as plain
        // text, and doesn't call the base class.
        bool restoreStateXml (const juce::XmlElement& stateXml) override
        {
            restored.add (stateXml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
            // Taken at the moment of restoring, so it shows whether the file list was already up
            // to date by then. It stays -1 if nothing is ever restored.
            filesListedAtRestore = fileList.size();
            return true;
        }

        juce::String stateText;
        juce::StringArray restored;
        int filesListedAtRestore = -1;
        FakeFileDialogs* fake;
    };

    // Loads the file as raw data, so that the \r\n line ends stay visible to the comparison.
    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }

    TEST (StateFileManager, SaveReplacesTheFileWithDeclarationEmptyLineAndElement)
    {
        struct Saving
        {
            const char* state; // empty: the default hooks
            std::string expected;
        };
        const Saving table[] = {
            { "", declaration + "<State/>\r\n" },
            { R"(<BrindleState M11="1" M12="0.5"><Child/></BrindleState>)",
              declaration + "<BrindleState M11=\"1\" M12=\"0.5\">\r\n  <Child/>\r\n</BrindleState>\r\n" },
        };

        for (const auto& row : table)
        {
            const TempFolder temp;
            // The old content is over 300 characters, longer than either expected result, so a
            // save that overwrote it without shortening the file would leave a visible tail.
            const auto file = temp.write ("preset.xml",
                                          "old content\nthat is longer than the new one "
                                              + juce::String::repeatedString ("x", 300));
            RecordingStateFileManager manager;
            manager.stateText = row.state;

            manager.saveStateToFile (file);

            EXPECT_EQ (bytesOf (file), row.expected) << row.state;
            EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
                << row.state;
            EXPECT_TRUE (manager.fake->reportedFailures.isEmpty()) << row.state;
        }
    }

    TEST (StateFileManager, DialogsSaveAndLoadTheChosenFile)
    {
        const TempFolder temp;
        RecordingStateFileManager manager;
        std::vector<bool> results;
        const auto record = [&results] (bool fileChosen) { results.push_back (fileChosen); };

        // The answer has no extension: the save must add .xml and leave no file under the bare
        // name.
        manager.fake->answer = temp.file ("preset");
        manager.chooseFileAndSave ("ignored", record);
        EXPECT_EQ (bytesOf (temp.file ("preset.xml")), declaration + "<State/>\r\n");
        EXPECT_FALSE (temp.file ("preset").exists());

        // Written behind the manager's back, after the save, as the second .xml file in the
        // folder. Only a fresh scan can bring the list to 2.
        manager.fake->answer = temp.write ("other.xml", R"(<Other a="1"/>)");
        manager.chooseFileAndLoad ("ignored", record);
        EXPECT_EQ (manager.restored, juce::StringArray ({ R"(<Other a="1"/>)" }));
        EXPECT_EQ (manager.filesListedAtRestore, 2); // rescanned before loading

        EXPECT_EQ (results, (std::vector<bool>{ true, true }));
        const auto& requests = manager.fake->requests;
        ASSERT_EQ (requests.size(), 2u);
        EXPECT_EQ (requests[0].title, "Save File");
        EXPECT_EQ (requests[0].patterns, "*.xml");
        EXPECT_TRUE (requests[0].forSaving);
        EXPECT_EQ (requests[1].title, "Load File");
        EXPECT_EQ (requests[1].patterns, "*.xml");
        EXPECT_FALSE (requests[1].forSaving);
    }

    TEST (StateFileManager, CancelledDialogsWriteAndLoadNothing)
    {
        const TempFolder temp;
        RecordingStateFileManager manager;
        std::vector<bool> results;
        const auto record = [&results] (bool fileChosen) { results.push_back (fileChosen); };

        // No answer was given to the fake dialogs, which stands for a user who cancels. The
        // callback must still be called, with false.
        manager.chooseFileAndSave ({}, record);
        manager.chooseFileAndLoad ({}, record);

        EXPECT_EQ (results, (std::vector<bool>{ false, false }));
        EXPECT_TRUE (manager.restored.isEmpty());
        EXPECT_EQ (manager.getCurrentFile(), juce::File());
    }

    TEST (StateFileManager, LoadHandsAnyRootToRestoreButSkipsUnreadableFiles)
    {
        struct Loading
        {
            const char* what;
            bool exists;
            juce::String content;
            bool restores;
        };
        // The tags <S> and </S> take 3 + 4 = 7 characters, so padding with bytes - 7 spaces makes
        // a document of exactly the size asked for. That puts the two limit rows one byte apart.
        const auto sized = [] (size_t bytes)
        { return "<S>" + juce::String::repeatedString (" ", (int) bytes - 7) + "</S>"; };
        const Loading table[] = {
            { "other root", true, R"(<Other a="1"><Inner/></Other>)", true },
            { "empty", true, "", false },
            { "not XML", true, "Just some notes.\n", false },
            { "at the size limit", true, sized (StateFormat::maxDocumentSize), true },
            { "one byte over", true, sized (StateFormat::maxDocumentSize + 1), false },
            { "missing", false, {}, false },
        };

        for (const auto& row : table)
        {
            const TempFolder temp;
            const auto file = temp.file ("preset.xml");

            if (row.exists)
                temp.write ("preset.xml", row.content);

            RecordingStateFileManager manager;
            manager.loadStateFromFile (file);
            EXPECT_EQ (manager.restored.size(), row.restores ? 1 : 0) << row.what;
        }
    }

    TEST (StateFileManager, PresetCannotPullInOtherFiles)
    {
        // Two ways to reach the other file: the first names it as the document's own DTD, the
        // second pulls it in through a parameter entity. Both use the entity in an attribute and
        // in the text.
        const char* const presets[] = {
            "<!DOCTYPE State SYSTEM \"secret.dtd\">\n<State a=\"&secret;\">&secret;</State>",
            "<!DOCTYPE State [ <!ENTITY % p SYSTEM \"secret.dtd\"> %p; ]>\n<State "
            "a=\"&secret;\">&secret;</State>",
        };
        const TempFolder temp;
        temp.write ("secret.dtd", R"(<!ENTITY secret "SECRET">)");

        for (const auto* text : presets)
        {
            const auto preset = temp.write ("preset.xml", text);

            // Parsed relative to its file, the preset does pull the other file in.
            ASSERT_TRUE (juce::XmlDocument::parse (preset)->toString().contains ("SECRET")) << text;

            RecordingStateFileManager manager;
            manager.loadStateFromFile (preset);

            // A preset that is refused leaves nothing to check and passes as well; what matters is
            // that no restored element holds the other file's text.
            for (const auto& restored : manager.restored)
                EXPECT_FALSE (restored.contains ("SECRET")) << text;
        }
    }

    // Root ignores permissions, so a root run also makes the folder immutable.
    class ReadOnlyFolder
    {
    public:
        explicit ReadOnlyFolder (const juce::File& f)
            : folder (f)
        {
            folder.setReadOnly (true);

            // Tries to create a file rather than looking at the permissions, which say nothing
            // about what root can do.
            if (isWritable())
                immutable = setImmutable (true);
        }

        ~ReadOnlyFolder()
        {
            // The flag has to go first, since the permissions of an immutable folder can't be
            // changed.
            if (immutable)
                setImmutable (false);

            folder.setReadOnly (false);
        }

        bool isWritable() const
        {
            const auto probe = folder.getChildFile ("probe");
            const auto created = probe.create().wasOk();
            probe.deleteFile();
            return created;
        }

    private:
        // Reads the flags, changes the one bit and writes them all back, so the folder's other
        // attributes are kept. Returns false if the folder can't be opened or either call fails,
        // as on a file system without such flags or without the privilege to set them.
        bool setImmutable (bool shouldBeImmutable) const
        {
            const auto fd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

            if (fd < 0)
                return false;

            int flags = 0;
            auto done = ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
            flags = shouldBeImmutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            // Skipped if reading failed, as flags would then not hold the folder's real
            // attributes.
            done = done && ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
            close (fd);
            return done;
        }

        const juce::File folder;
        // True only once the flag was really set, so the destructor clears nothing it didn't set.
        bool immutable = false;
    };

    TEST (StateFileManager, FailedSaveKeepsTheOldFileAndReportsIt)
    {
        const TempFolder temp;
        const auto file = temp.write ("preset.xml", "old preset");
        // Declared after the temporary folder and so destroyed before it, which makes the folder
        // writable again in time for its removal.
        const ReadOnlyFolder readOnly (temp.folder);

        if (readOnly.isWritable())
            GTEST_SKIP() << "cannot make a folder read-only here";

        RecordingStateFileManager manager;
        manager.saveStateToFile (file);

        // A read-only folder forbids new files but not writing into an existing one. The old text
        // survives only if the save doesn't write straight into the preset.
        EXPECT_EQ (bytesOf (file), "old preset");
        EXPECT_EQ (manager.fake->reportedFailures, juce::Array<juce::File> ({ file }));
    }

    TEST (StateFileManager, SaveOntoAFolderWritesNothingLeavesTheFolderAndReportsIt)
    {
        // Both cases are needed because a plain delete removes an empty folder but fails on one
        // that holds a file.
        for (const bool folderHoldsAFile : { false, true })
        {
            const TempFolder temp;
            const auto folder = temp.folder.getChildFile ("yy.xml");
            ASSERT_TRUE (folder.createDirectory().wasOk());

            if (folderHoldsAFile)
                folder.getChildFile ("kept.txt").replaceWithText ("kept");

            RecordingStateFileManager manager;
            manager.saveStateToFile (folder);

            EXPECT_TRUE (folder.isDirectory()) << folderHoldsAFile;
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                     | juce::File::ignoreHiddenFiles),
                       folderHoldsAFile ? 1 : 0);
            EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
                << "nothing but the folder, not even a temporary file, is left beside it";
            EXPECT_EQ (manager.fake->reportedFailures, juce::Array<juce::File> ({ folder }));
        }
    }
} // namespace
