#include "StateFileManager.h"

namespace
{
    bool writeThroughTemporaryFile (const juce::File& target, const juce::String& text)
    {
        if (target.getParentDirectory().createDirectory().failed())
            return false;

        const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
        {
            juce::FileOutputStream out (temporary.getFile());

            if (!out.openedOk() || !out.writeText (text, false, false, "\r\n"))
                return false;

            out.flush();

            if (out.getStatus().failed())
                return false;
        }
        return temporary.overwriteTargetFileWithTemporary();
    }
} // namespace

StateFileManager::StateFileManager()
{
    wildcardPattern = "*.xml";
    defaultExtension = ".xml";
}

void StateFileManager::chooseFileAndLoad (const juce::String&, DialogCallback onFinished)
{
    FileManager::chooseFileAndLoad ("Load File",
                                    [this, onFinished] (bool fileChosen)
                                    {
                                        if (fileChosen)
                                            loadStateFromFile (getCurrentFile());

                                        if (onFinished)
                                            onFinished (fileChosen);
                                    });
}

void StateFileManager::chooseFileAndSave (const juce::String&, DialogCallback onFinished)
{
    FileManager::chooseFileAndSave ("Save File",
                                    [this, onFinished] (bool fileChosen)
                                    {
                                        if (fileChosen)
                                            saveStateToFile (getCurrentFile());

                                        if (onFinished)
                                            onFinished (fileChosen);
                                    });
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
    juce::FileInputStream in (file);

    if (!in.openedOk())
        return nullptr;

    // One byte past the limit tells an oversized file, whatever size it claims.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxPresetFileSize + 1));

    if (bytes.getSize() > maxPresetFileSize)
        return nullptr;

    return juce::parseXML (
        juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize())));
}

bool StateFileManager::writePresetFile (const juce::File& file, const juce::XmlElement& element)
{
    const auto written = writeThroughTemporaryFile (file, element.toString());

    if (!written)
        getFileDialogs().reportSaveFailure (file);

    return written;
}
