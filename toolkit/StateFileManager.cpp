#include "StateFileManager.h"

#include "state/SafeXmlParser.h"

namespace
{
    // The bytes of the text as the preset file holds them: UTF-8 with CR LF line breaks.
    juce::MemoryBlock fileBytesOf (const juce::String& text)
    {
        juce::MemoryOutputStream bytes;
        bytes.writeText (text, false, false, "\r\n");
        return bytes.getMemoryBlock();
    }

    // JUCE's stream ignores a short write (a full disk, a file size limit), so the size that
    // reached the disk is checked before the temporary file may replace the old one.
    bool writeWhole (const juce::File& destination, const juce::MemoryBlock& bytes)
    {
        {
            juce::FileOutputStream out (destination);

            if (!out.openedOk() || !out.write (bytes.getData(), bytes.getSize()))
                return false;

            out.flush();

            if (out.getStatus().failed())
                return false;
        }
        return destination.getSize() == (juce::int64) bytes.getSize();
    }

    bool writeThroughTemporaryFile (const juce::File& target, const juce::String& text)
    {
        // Moving the temporary file over an empty folder would remove the folder.
        if (target.isDirectory() || target.getParentDirectory().createDirectory().failed())
            return false;

        // Deleted with this object unless it has been moved over the target.
        const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
        return writeWhole (temporary.getFile(), fileBytesOf (text))
               && temporary.overwriteTargetFileWithTemporary();
    }
} // namespace

StateFileManager::StateFileManager()
{
    wildcardPattern = "*.xml";
    defaultExtension = ".xml";
}

void StateFileManager::chooseFileAndLoad (const juce::String&, DialogCallback onFinished)
{
    FileManager::chooseFileAndLoad (
        "Load File",
        applyingToChosenFile (&StateFileManager::loadStateFromFile, std::move (onFinished)));
}

void StateFileManager::chooseFileAndSave (const juce::String&, DialogCallback onFinished)
{
    FileManager::chooseFileAndSave (
        "Save File",
        applyingToChosenFile (&StateFileManager::saveStateToFile, std::move (onFinished)));
}

FileManager::DialogCallback StateFileManager::applyingToChosenFile (FileAction action,
                                                                    DialogCallback onFinished)
{
    return [this, action, onFinished = std::move (onFinished)] (bool fileChosen)
    {
        if (fileChosen)
            (this->*action) (getCurrentFile());

        if (onFinished)
            onFinished (fileChosen);
    };
}

std::unique_ptr<juce::XmlElement> StateFileManager::captureStateXml()
{
    return std::make_unique<juce::XmlElement> (stateTagName);
}

bool StateFileManager::restoreStateXml (const juce::XmlElement&) { return false; }

void StateFileManager::loadStateFromFile (const juce::File& file)
{
    if (const auto element = readPresetFile (file))
        restoreStateXml (*element);
}

void StateFileManager::saveStateToFile (const juce::File& file)
{
    if (const auto element = captureStateXml())
        writePresetFile (file, *element);
}

std::unique_ptr<juce::XmlElement> StateFileManager::readPresetFile (const juce::File& file)
{
    return SafeXmlParser::parseFile (file, StateFormat::maxDocumentSize);
}

bool StateFileManager::writePresetFile (const juce::File& file, const juce::XmlElement& element)
{
    const auto written = writeThroughTemporaryFile (file, element.toString());

    if (!written)
        getFileDialogs().reportSaveFailure (file);

    return written;
}
