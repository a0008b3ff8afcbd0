#include "ValueField.h"

ValueField::ValueField (const juce::String& name, const juce::String& initialText)
    : juce::Label (name, initialText)
{
    setEditable (true, false, false);
}

ValueField::~ValueField()
{
    // The label deletes an open editor without hiding it first.
    if (isBeingEdited())
        juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool ValueField::keyPressed (const juce::KeyPress& key)
{
    auto* const textEditor = getCurrentTextEditor();

    if (textEditor == nullptr)
        return juce::Label::keyPressed (key);

    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        if (onTabKey != nullptr)
            onTabKey (!key.getModifiers().isShiftDown());

        return true;
    }

    // A key meant for the editor lands here when another component holds the focus: the label is
    // modal while it edits, so JUCE hands it the keys of every component outside it. That happens
    // when a window manager takes the X focus during the click and the host gives it back, and
    // JUCE then restores the component that was focused before the click.
    textEditor->grabKeyboardFocus();
    return textEditor->keyPressed (key);
}

void ValueField::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setInputRestrictions (maximumTextLength);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    juce::Label::editorShown (textEditor);
}

void ValueField::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::Label::editorAboutToBeHidden (textEditor);
}

// When the window gets the X focus back, JUCE restores the component that had the focus when it
// lost it, which may be one focused before this editor opened.
void ValueField::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* const textEditor = getCurrentTextEditor();

    if (textEditor != nullptr && focusedComponent != nullptr && focusedComponent != textEditor
        && getTopLevelComponent()->isParentOf (focusedComponent))
        textEditor->grabKeyboardFocus();
}
