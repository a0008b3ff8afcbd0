#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** An editable label for one typed value: a single click opens its text editor with the text
    selected, Return or a click elsewhere keeps what was typed, Escape drops it.

    While the editor is open it takes the keyboard focus back from any other component of its
    window that JUCE's focus handling gives it to (a host's and window manager's focus dance may),
    and every key reaches it meanwhile. It takes a bounded text, so that an enormous paste costs
    next to nothing.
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

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueField)
};
