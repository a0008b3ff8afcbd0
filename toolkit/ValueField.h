#pragma once

#include "PointerLeaveWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** An editable label for one typed value: a single click opens its text editor with the text
    selected and takes the keyboard focus for its window, Return or a click elsewhere keeps what
    was typed, Escape drops it.

    While the editor is open it takes the keyboard focus back from any other component of its
    window that JUCE's focus handling gives it to (a host's and window manager's focus dance may),
    and every key reaches it meanwhile. Losing the focus to another window ends the edit only when
    the pointer has left this one: a host that keeps the focus on its own window, or takes it back
    after the click that opened the editor, still has its keys reach the editor through the
    pointer. It takes a bounded text, so that an enormous paste costs next to nothing.
*/
class ValueField : public juce::Label, private juce::FocusChangeListener
{
public:
    /** Longer than any number typed by hand; a longer paste is cut to it. */
    static constexpr int maximumTextLength = 64;

    ValueField (const juce::String& name, const juce::String& initialText);
    ~ValueField() override;

    /** Called for Tab (true) and Shift+Tab (false) while the editor is open. */
    std::function<void (bool forward)> onTabKey;

    bool keyPressed (const juce::KeyPress& key) override;

protected:
    void editorShown (juce::TextEditor* textEditor) override;
    void editorAboutToBeHidden (juce::TextEditor* textEditor) override;
    void textEditorTextChanged (juce::TextEditor& textEditor) override;
    void textEditorFocusLost (juce::TextEditor& textEditor) override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;
    bool hasWindowFocus() const;
    bool focusLeftWhileThePointerIsOver() const;
    void pointerLeftTheWindow();
    void endEditAsAFocusChangeDoes();

    PointerLeaveWatcher pointerLeaveWatcher{ [this] { pointerLeftTheWindow(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueField)
};
