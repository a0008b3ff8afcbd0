#pragma once

#include "toolkit/FileManager.h"

#include <memory>

/** Loads and saves a state as an XML preset file: the declaration, an empty line and the state
    element, with CR LF line breaks. What the state means is left to the two hooks.
*/
class StateFileManager : public FileManager
{
public:
    StateFileManager();
    ~StateFileManager() override = default;

    /** Opens the load dialog titled "Load File" and loads the chosen file. */
    void chooseFileAndLoad (const juce::String& dialogTitle, DialogCallback onFinished) override;

    /** Opens the save dialog titled "Save File" and saves into the chosen ".xml" file. */
    void chooseFileAndSave (const juce::String& dialogTitle, DialogCallback onFinished) override;

    /** A new element describing the current state, or null for none. */
    virtual std::unique_ptr<juce::XmlElement> captureStateXml();

    /** Applies a preset's root element, whatever its tag; true when it was applied. */
    virtual bool restoreStateXml (const juce::XmlElement& stateXml);

    virtual void loadStateFromFile (const juce::File& file);
    virtual void saveStateToFile (const juce::File& file);

protected:
    /** The root element of a preset file, or null when the file is missing, not a regular file,
        too big or not well-formed XML. No document type is read, so a preset cannot pull in
        other files or expand entities. */
    static std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file);

    /** Replaces the file with the element's document, keeping the old file whole on failure
        (a short write included), which the user is told of. */
    bool writePresetFile (const juce::File& file, const juce::XmlElement& element);

    juce::String stateTagName{ "State" };

private:
    using FileAction = void (StateFileManager::*) (const juce::File&);

    /** A dialog callback that applies the action to the chosen file, then tells the caller. */
    DialogCallback applyingToChosenFile (FileAction action, DialogCallback onFinished);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateFileManager)
};
