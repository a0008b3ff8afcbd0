#pragma once

#include "toolkit/StateFileManager.h"
#include "toolkit/SymbolButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The base of an editor panel: a preset bar along the top (file name, previous and next, Load
    and Save) that loads and saves the panel's state as preset files, a headline and a cached
    gradient background. What the state means is left to the hooks that a panel fills in.
*/
class KestrelEditorBase : public juce::Button::Listener,
                          public juce::ChangeListener,
                          public juce::Component,
                          public StateFileManager
{
public:
    KestrelEditorBase();
    ~KestrelEditorBase() override;

    virtual juce::String getHeadlineText() const;

    /** Sets the headline without notifying the label's listeners. */
    virtual void setHeadlineText (const juce::String& text);

    /** Shows or hides the preset bar (not the headline) and lays out again. */
    virtual void setPresetBarVisible (bool shouldBeVisible);

    /** A new element describing the editor's state under the tag, or null for none. */
    virtual std::unique_ptr<juce::XmlElement> captureEditorStateXml (const juce::String& tagName);

    /** Sets the bounds and lays out the preset bar. Overrides call this first, and end with
        rebuildBackground when the background shall follow the new size. */
    virtual void setEditorBounds (int x, int y, int width, int height);

    /** Brings the panel's own widgets in line with its state. */
    virtual void refreshWidgets();

    virtual void loadPresetWithDialog();
    virtual void savePresetWithDialog();

    /** Redraws the cached background at the component's size. */
    virtual void rebuildBackground();

    /** Calls refreshWidgets; a panel with a state applies the element first. */
    bool restoreStateXml (const juce::XmlElement& stateXml) override;

    /** Loads as the state-file manager does, then lists the file's folder again. */
    void loadStateFromFile (const juce::File& file) override;

    /** Saves the element from captureEditorStateXml, then lists the folder again so that a new
        file is in the list. */
    void saveStateToFile (const juce::File& file) override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void paint (juce::Graphics& g) override;

protected:
    // Declared in the order they are added, so that they are deleted last added first.
    std::unique_ptr<juce::Label> headlineLabel;
    std::unique_ptr<juce::Label> presetLabel;
    std::unique_ptr<juce::Label> presetFileNameLabel;
    std::unique_ptr<juce::ToggleButton> loadButton;
    std::unique_ptr<juce::ToggleButton> saveButton;
    std::unique_ptr<SymbolButton> previousButton;
    std::unique_ptr<SymbolButton> nextButton;
    juce::Image backgroundImage;
    bool drawOutline = true;

private:
    void stepAndLoad (void (FileManager::*step)());
    void showCurrentFileName();
    void addPresetButton (juce::Button& button, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrelEditorBase)
};
