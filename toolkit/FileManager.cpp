/*
 * Keeps track of a current file and of the sorted files in its folder, so that a user can pick a
 * file in a dialog or step through its neighbours. Loading and saving share one dialog path, which
 * records the chosen file and then rescans its folder; stepping moves through the list from that
 * scan. No file contents are read or written for the user here: callers take the path from
 * getCurrentFile() once a choice or step is done.
 */
#include "FileManager.h"

#include "state/SafeXmlParser.h"
#include "toolkit/JuceFileDialogs.h"

#include <algorithm>
#include <string>

namespace
{
    // Comparing these units is not the same as comparing code points: a character above U+FFFF
    // starts with a unit from 0xD800 to 0xDBFF and so sorts before U+FF01. Capitals come before
    // small letters, "B" before "a".
    std::u16string utf16Units (const juce::String& text)
    {
        std::u16string units;

        for (auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
            units += static_cast<char16_t> (static_cast<juce::uint16> (*unit));

        return units;
    }

    // Case-sensitive, by UTF-16 code unit, so that the order is the same on every platform.
    void sortByName (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(),
                   files.end(),
                   [] (const juce::File& a, const juce::File& b)
                   { return utf16Units (a.getFileName()) < utf16Units (b.getFileName()); });
    }
} // namespace

FileManager::FileManager()
    : dialogs (std::make_unique<JuceFileDialogs>())
{
}

void FileManager::chooseFileAndLoad (const juce::String& dialogTitle, DialogCallback onFinished)
{
    askForFile (dialogTitle, false, std::move (onFinished));
}

void FileManager::chooseFileAndSave (const juce::String& dialogTitle, DialogCallback onFinished)
{
    askForFile (dialogTitle, true, std::move (onFinished));
}

void FileManager::askForFile (const juce::String& title, bool forSaving, DialogCallback onFinished)
{
    const auto startFolder = currentDirectory.isEmpty()
                                 ? juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                 : juce::File (currentDirectory);

    // The dialogs drop the callback when they are destroyed, and they die with this object.
    dialogs->askForFile ({ title, startFolder, wildcardPattern, forSaving },
                         [this, forSaving, onFinished = std::move (onFinished)] (const juce::File& chosen)
                         {
                             // An empty File means the user cancelled; the current file and list
                             // then stay as they were, and the callback gets false.
                             const auto fileChosen = chosen != juce::File();

                             if (fileChosen)
                             {
                                 // With "xml" as the default, "patch" and "patch.txt" both become
                                 // "patch.xml", while "patch.XML" is kept, since the extension
                                 // check ignores case. Names chosen for loading are never changed.
                                 const auto needsExtension = forSaving && defaultExtension.isNotEmpty()
                                                             && !chosen.hasFileExtension (defaultExtension);
                                 // Must come before the rescan, which reads the folder and the
                                 // file name set here.
                                 makeCurrent (needsExtension ? chosen.withFileExtension (defaultExtension)
                                                             : chosen);
                                 rescanDirectory();
                             }

                             // Called last, so that the callback already sees the new current
                             // file.
                             if (onFinished)
                                 onFinished (fileChosen);
                         });
}

void FileManager::makeCurrent (const juce::File& chosen)
{
    currentFilePath = chosen.getFullPathName();
    currentDirectory = chosen.getParentDirectory().getFullPathName();
    currentFileName = chosen.getFileName();
}

void FileManager::rescanDirectory()
{
    const juce::File folder (currentDirectory);

    // A folder that is not there leaves the previous list and index in place.
    if (!folder.isDirectory())
        return;

    // Lists every file directly in the folder, whatever wildcardPattern the dialogs use;
    // subfolders are left out.
    fileList = folder.findChildFiles (juce::File::findFiles, false, "*");
    sortByName (fileList);

    const auto* const match =
        std::find_if (fileList.begin(),
                      fileList.end(),
                      [this] (const juce::File& file) { return file.getFileName() == currentFileName; });
    // Falls back to the first entry when the current name is not in the folder, as with a name
    // chosen for saving that is not written yet.
    currentIndex = match == fileList.end() ? 0 : static_cast<int> (match - fileList.begin());
}

void FileManager::stepToNextFile() { stepBy (1); }

void FileManager::stepToPreviousFile() { stepBy (-1); }

void FileManager::stepBy (int delta)
{
    const auto numFiles = fileList.size();

    if (numFiles <= 0)
        return;

    // Adding numFiles keeps the left side of % from going negative: from index 0 of 5 files, a
    // step back gives (0 - 1 + 5) % 5 = 4, the last file.
    currentIndex = (currentIndex + delta + numFiles) % numFiles;
    const auto& entry = fileList.getReference (currentIndex);

    // A file deleted since the scan leaves the current file unchanged, but the index has moved on,
    // so the next step goes past it.
    if (!entry.existsAsFile())
        return;

    currentFilePath = entry.getFullPathName();
    currentFileName = entry.getFileName();
}

juce::File FileManager::getCurrentFile() const { return juce::File (currentFilePath); }

void FileManager::startInDirectory (const juce::File& folder)
{
    if (!folder.isDirectory())
        return;

    currentDirectory = folder.getFullPathName();
    rescanDirectory();
}

// Sets only currentDirectory, and leaves it alone if the preferences cannot be parsed. The file
// list stays as it is until the next rescan.
void FileManager::setDirectoryFromPreferences (const juce::String& attributeName)
{
    const auto appFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                               .getParentDirectory()
                               .getFullPathName();
    const juce::File preferences (appFolder + "/PreferencesGeneral.xml");

    const auto root = SafeXmlParser::parseFile (preferences, StateFormat::maxDocumentSize);

    if (root == nullptr)
        return;

    // Preferences files are written by hand, so their names are read in any case.
    const auto* const content = SafeXmlParser::findAttributeIgnoringCase (*root, "ContentDirectoryAbsolute");
    const auto* const sub = SafeXmlParser::findAttributeIgnoringCase (*root, attributeName);
    const auto inAppFolder = content == nullptr || *content == "ApplicationDirectory";
    // The two parts are joined without a separator, so the attribute's value has to bring its own:
    // "/Presets" names a subfolder, "Presets" would extend the folder's name.
    currentDirectory = (inAppFolder ? appFolder : *content) + (sub != nullptr ? *sub : juce::String());
}

// Destroys the previous dialogs, and with them the callback of a request still open. The new ones
// must not be null, as askForFile calls them unchecked.
void FileManager::setFileDialogs (std::unique_ptr<FileDialogs> newDialogs)
{
    dialogs = std::move (newDialogs);
}
