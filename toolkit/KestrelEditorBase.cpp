/*
 * Runs an editor panel's preset bar and paints its cached background. A click arrives in
 * buttonClicked, which either opens a dialog through the file manager or steps through its listed
 * files, and the name label is then set from currentFileName. The panel's state passes through two
 * virtual hooks, captureEditorStateXml when saving and restoreStateXml when loading; the versions
 * here carry no state of their own. Painting just draws backgroundImage, so a new size or outline
 * setting shows properly once rebuildBackground has run again.
 */
#include "KestrelEditorBase.h"

#include "toolkit/Gradients.h"

namespace
{
    std::unique_ptr<juce::Label> fixedLabel (const juce::String& name, const juce::String& text)
    {
        auto label = std::make_unique<juce::Label> (name, text);
        // Neither a single nor a double click opens a text editor, so the text changes only from
        // code.
        label->setEditable (false, false, false);
        label->setJustificationType (juce::Justification::centredLeft);
        return label;
    }
} // namespace

KestrelEditorBase::KestrelEditorBase()
    : headlineLabel (std::make_unique<juce::Label> (juce::String(), "Sub-Editor"))
    , presetLabel (fixedLabel ("presetLabel", "Preset:"))
    , presetFileNameLabel (fixedLabel ("presetFileNameLabel", {}))
    , loadButton (std::make_unique<juce::ToggleButton> ("Load"))
    , saveButton (std::make_unique<juce::ToggleButton> ("Save"))
    , previousButton (std::make_unique<SymbolButton>())
    , nextButton (std::make_unique<SymbolButton>())
{
    // The toolkit's promised layout for an editor that never calls setEditorBounds; Brindle's
    // always does, but other editors built on the toolkit may rely on it.
    headlineLabel->setBounds (4, 4, getWidth(), 16);
    headlineLabel->setFont (juce::Font (16.0f, juce::Font::plain));
    headlineLabel->setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (*headlineLabel);

    presetLabel->setBounds (60, 4, 228, 20);
    addAndMakeVisible (*presetLabel);

    presetFileNameLabel->setBounds (100, 4, 188, 20);
    presetFileNameLabel->setColour (juce::Label::backgroundColourId, juce::Colours::white);
    presetFileNameLabel->setColour (juce::Label::textColourId, juce::Colours::black);
    presetFileNameLabel->setColour (juce::Label::outlineColourId, juce::Colours::black);
    addAndMakeVisible (*presetFileNameLabel);

    loadButton->setBounds (336, 4, 44, 20);
    addPresetButton (*loadButton, "Load a setting from a preset-file");
    saveButton->setBounds (384, 4, 44, 20);
    addPresetButton (*saveButton, "Save current setting to a preset-file.");

    previousButton->setSymbolIndex (SymbolButton::minusSymbol);
    addPresetButton (*previousButton, "Skip to the previous preset in the current directory.");
    nextButton->setSymbolIndex (SymbolButton::plusSymbol);
    addPresetButton (*nextButton, "Skip to the next preset in the current directory.");

    // The component has no size yet, so this makes the 1 x 1 minimum image, which paint stretches
    // until a panel rebuilds at its real size. The call is qualified because an override in a
    // panel can't run while its base is being constructed.
    KestrelEditorBase::rebuildBackground();
}

KestrelEditorBase::~KestrelEditorBase() = default;

void KestrelEditorBase::addPresetButton (juce::Button& button, const juce::String& tooltip)
{
    button.setTooltip (tooltip);
    // Load and Save are ToggleButtons used as push buttons. If clicks toggled them, they would
    // stay on and MetallicLookAndFeel would keep drawing them pressed.
    button.setClickingTogglesState (false);
    button.addListener (this);
    addAndMakeVisible (button);
}

//==============================================================================
juce::String KestrelEditorBase::getHeadlineText() const { return headlineLabel->getText(); }

void KestrelEditorBase::setHeadlineText (const juce::String& text)
{
    headlineLabel->setText (text, juce::dontSendNotification);
}

void KestrelEditorBase::setPresetBarVisible (bool shouldBeVisible)
{
    // The element type is spelled out because labels, toggle buttons and symbol buttons share no
    // pointer type that a plain braced list could deduce.
    for (auto* widget : std::initializer_list<juce::Component*>{ presetLabel.get(),
                                                                 presetFileNameLabel.get(),
                                                                 previousButton.get(),
                                                                 nextButton.get(),
                                                                 loadButton.get(),
                                                                 saveButton.get() })
        widget->setVisible (shouldBeVisible);

    // Same bounds as before, but the call is virtual, so a panel's override lays out its own
    // widgets too.
    setEditorBounds (getX(), getY(), getWidth(), getHeight());
}

std::unique_ptr<juce::XmlElement> KestrelEditorBase::captureEditorStateXml (const juce::String& tagName)
{
    // Returns an element with only a tag rather than null, because saveStateToFile takes null to
    // mean that there is nothing to write.
    return std::make_unique<juce::XmlElement> (tagName);
}

void KestrelEditorBase::setEditorBounds (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    const auto w = getWidth();

    headlineLabel->setBounds (4, 4, w, 16);
    // The buttons are placed from the right edge inwards, each from the one before, so the order
    // matters. At w = 400, Save starts at 356, Load at 312, next at 292 and previous at 276.
    saveButton->setBounds (w - 44, 4, 40, 16);
    loadButton->setBounds (w - 88, 4, 40, 16);
    nextButton->setBounds (loadButton->getX() - 20, 4, 16, 16);
    previousButton->setBounds (nextButton->getX() - 16, 4, 16, 16);

    // With a headline the name takes the right half before the buttons, leaving the left to it.
    if (getHeadlineText().isEmpty())
    {
        // At w = 400 the name runs from 4 to 272, ending 4 pixels before the previous button. The
        // choice is made only during layout, so lay out again after a headline becomes empty or
        // stops being so.
        presetFileNameLabel->setBounds (4, 4, previousButton->getX() - 8, 16);
    }
    else
    {
        // At w = 400 this gives x = 276 - 4 - 200 = 72 and again a right edge of 272.
        const auto half = w / 2;
        presetFileNameLabel->setBounds (previousButton->getX() - 4 - half, 4, half, 16);
    }
}

void KestrelEditorBase::refreshWidgets() {}

//==============================================================================
void KestrelEditorBase::buttonClicked (juce::Button* button)
{
    // Compared by identity; any other button falls through without effect, so a panel can listen
    // to its own buttons and pass the rest on to this method.
    if (button == loadButton.get())
        loadPresetWithDialog();
    else if (button == saveButton.get())
        savePresetWithDialog();
    else if (button == nextButton.get())
        stepAndLoad (&FileManager::stepToNextFile);
    else if (button == previousButton.get())
        stepAndLoad (&FileManager::stepToPreviousFile);
}

// The step is called through a member pointer, which still dispatches virtually, so a panel's
// override of either step is honoured.
void KestrelEditorBase::stepAndLoad (void (FileManager::*step)())
{
    (this->*step)();

    // Only the file is read: the list it came from stays as it is.
    StateFileManager::loadStateFromFile (getCurrentFile());
    showCurrentFileName();
}

void KestrelEditorBase::loadPresetWithDialog()
{
    // The flag is ignored because the label is simply set from currentFileName again, whatever the
    // outcome. Capturing this relies on the FileDialogs rule that no callback comes once the
    // dialogs object, owned by the FileManager base, is gone.
    chooseFileAndLoad ("Load File", [this] (bool) { showCurrentFileName(); });
}

void KestrelEditorBase::savePresetWithDialog()
{
    chooseFileAndSave ("Save File", [this] (bool) { showCurrentFileName(); });
}

void KestrelEditorBase::showCurrentFileName()
{
    presetFileNameLabel->setText (currentFileName, juce::dontSendNotification);
}

//==============================================================================
bool KestrelEditorBase::restoreStateXml (const juce::XmlElement&)
{
    // False, since nothing was taken from the element; loadStateFromFile ignores the result.
    refreshWidgets();
    return false;
}

void KestrelEditorBase::loadStateFromFile (const juce::File& file)
{
    // When no element could be read, both the state and the file list stay as they are.
    if (const auto element = readPresetFile (file))
    {
        restoreStateXml (*element);
        rescanDirectory();
    }
}

void KestrelEditorBase::saveStateToFile (const juce::File& file)
{
    // The virtual hook supplies the content under this fixed tag; null skips both the write and
    // the rescan.
    if (const auto element = captureEditorStateXml ("KestrelEditorBaseState"))
    {
        writePresetFile (file, *element);
        rescanDirectory();
    }
}

//==============================================================================
void KestrelEditorBase::rebuildBackground()
{
    backgroundImage = Gradients::makeStandardBackground (getWidth(), getHeight());

    if (drawOutline)
    {
        // The outline becomes part of the cached image, so changing drawOutline shows only after
        // another rebuild.
        juce::Graphics g (backgroundImage);
        g.setColour (juce::Colours::black);
        g.drawRect (backgroundImage.getBounds(), 1);
    }
}

void KestrelEditorBase::paint (juce::Graphics& g)
{
    // Red, so that an editor built on the toolkit that never made its background shows it at once.
    if (backgroundImage.isNull())
    {
        g.fillAll (juce::Colours::red);
        return;
    }

    // Scales the whole image to the current size, so a panel resized without a rebuild still gets
    // a full, if stretched, background.
    g.drawImage (backgroundImage,
                 0,
                 0,
                 getWidth(),
                 getHeight(),
                 0,
                 0,
                 backgroundImage.getWidth(),
                 backgroundImage.getHeight());
}
