#include "ValueField.h"

#include "WindowFocus.h"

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
    // JUCE then restores the component that was focused before the click; or when the host keeps
    // the focus on its own window, and the key comes through the pointer. Asking that host for the
    // focus again would only start another round of its taking it back.
    if (hasWindowFocus())
        textEditor->grabKeyboardFocus();

    return textEditor->keyPressed (key);
}

void ValueField::editorShown (juce::TextEditor* textEditor)
{
    textEditor->setInputRestrictions (maximumTextLength);
    // JUCE's own request for the focus may have been ignored; the label asks for it again next.
    WindowFocus::takeFor (*this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    pointerLeaveWatcher.watchWindowOf (*this);
    juce::Label::editorShown (textEditor);
}

void ValueField::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    pointerLeaveWatcher.stopWatching();
    juce::Label::editorAboutToBeHidden (textEditor);
}

// Typing while the window lacks the focus is no reason to end the edit; losing it is, and that is
// textEditorFocusLost's to judge.
void ValueField::textEditorTextChanged (juce::TextEditor&) {}

void ValueField::textEditorFocusLost (juce::TextEditor&)
{
    if (!hasKeyboardFocus (true) && !isCurrentlyBlockedByAnotherModalComponent()
        && !focusLeftWhileThePointerIsOver())
        endEditAsAFocusChangeDoes();
}

// Without the window's focus, keys reach the editor only through the pointer.
void ValueField::pointerLeftTheWindow()
{
    if (!hasWindowFocus())
        endEditAsAFocusChangeDoes();
}

void ValueField::endEditAsAFocusChangeDoes()
{
    auto* const textEditor = getCurrentTextEditor();

    if (textEditor == nullptr)
        return;

    if (doesLossOfFocusDiscardChanges())
        textEditorEscapeKeyPressed (*textEditor);
    else
        textEditorReturnKeyPressed (*textEditor);
}

bool ValueField::hasWindowFocus() const
{
    auto* const peer = getPeer();
    return peer != nullptr && peer->isFocused();
}

// A host's own focus handling moves the focus out right after the click that opened the editor;
// a user going elsewhere moves the pointer out first.
bool ValueField::focusLeftWhileThePointerIsOver() const
{
    return getPeer() != nullptr && juce::Component::getCurrentlyFocusedComponent() == nullptr
           && PointerLeaveWatcher::isOverWindowOf (*this);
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
