#pragma once

#include "toolkit/FileDialogs.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Keeps the current file, its folder and the folder's sorted listing, and runs the dialogs that
    choose the current file. Reads and writes no file contents; subclasses do.
*/
class FileManager
{
public:
    /** Called when a dialog has closed; fileChosen is false when it was cancelled. */
    using DialogCallback = std::function<void (bool fileChosen)>;

    FileManager();
    virtual ~FileManager() = default;

    /** Asks for a file to open; on confirmation makes it current and rescans its folder. */
    virtual void chooseFileAndLoad (const juce::String& dialogTitle, DialogCallback onFinished);

    /** As chooseFileAndLoad, with a save dialog that warns before overwriting and gives the
        chosen file defaultExtension where it lacks it. */
    virtual void chooseFileAndSave (const juce::String& dialogTitle, DialogCallback onFinished);

    /** Lists currentDirectory again; a missing folder leaves the old listing. */
    virtual void rescanDirectory();

    /** Moves to the next listed file, wrapping around; a file deleted since the scan moves the
        index only. */
    virtual void stepToNextFile();
    virtual void stepToPreviousFile();

    virtual juce::File getCurrentFile() const;

    /** Makes an existing folder the one both dialogs open in and the steps go through, and lists
        it; a missing folder changes nothing. */
    virtual void startInDirectory (const juce::File& folder);

    /** Sets currentDirectory from "PreferencesGeneral.xml" beside this module, if there is one.
        Brindle never calls it; it is kept for the toolkit's other editors, whose installs ship that
        file. */
    virtual void setDirectoryFromPreferences (const juce::String& attributeName);

    /** Replaces the dialogs, for a host without a display or a test. */
    void setFileDialogs (std::unique_ptr<FileDialogs> newDialogs);

protected:
    FileDialogs& getFileDialogs() const { return *dialogs; }

    juce::String currentFileName;
    juce::String currentFilePath;
    juce::String currentDirectory;
    juce::String defaultExtension;
    juce::String wildcardPattern{ "*" };
    juce::Array<juce::File> fileList;
    int currentIndex = 0;

private:
    void askForFile (const juce::String& title, bool forSaving, DialogCallback onFinished);
    void makeCurrent (const juce::File& chosen);
    void stepBy (int delta);

    std::unique_ptr<FileDialogs> dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileManager)
};
