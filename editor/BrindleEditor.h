#pragma once

#include "toolkit/KestrelEditorBase.h"
#include "toolkit/ValueField.h"

#include <array>
#include <atomic>
#include <memory>

class BrindleAudioProcessor;

/** The matrix panel: the four coefficients as editable value fields under the preset bar, and the
    two formulas. Typed values reach the processor at once; preset files hold its state element.
    A state the host restores shows as soon as the message thread gets to it, in every field but
    one being edited, which keeps the typed text until it is kept or dropped.
*/
class BrindleEditor : public KestrelEditorBase, public juce::Label::Listener
{
public:
    /** The processor may be null; the panel then only shows what is typed. */
    explicit BrindleEditor (BrindleAudioProcessor* processorToControl);
    ~BrindleEditor() override;

    /** The processor's state element, whatever the tag; null without a processor. */
    std::unique_ptr<juce::XmlElement> captureEditorStateXml (const juce::String& tagName) override;
    void setEditorBounds (int x, int y, int width, int height) override;

    /** Shows the processor's coefficients in the value fields that are not being edited. */
    void refreshWidgets() override;

    /** Controls another processor from now on, and follows its restored states; no refresh. */
    virtual void setProcessor (BrindleAudioProcessor* newProcessor);

    /** Applies the element to the processor and shows the result; true with a processor, even
        when the element held no state of it. */
    bool restoreStateXml (const juce::XmlElement& stateXml) override;

    /** A committed edit: the text read as a number sets the coefficient, which is shown again. */
    void labelTextChanged (juce::Label* label) override;

    /** A field's editor closed, whether its text was kept or dropped: the field shows the value in
        effect once the edit has gone through. */
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    /** The processor restored a state from the host. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    std::array<ValueField*, 4> valueLabels() const;

    /** m11, m12, m21 and m22 of the processor, in the order of valueLabels. */
    std::array<std::atomic<double>*, 4> coefficients() const;

    /** Keeps the text of one field's editor and opens the next (or previous) one's, wrapping. */
    void editNeighbourOf (size_t field, bool forward);

    static void placeCoefficientLabels (juce::Label& name, juce::Label& value, int x, int y, int half);

    // Declared in the order they are added, so that they are deleted last added first.
    std::unique_ptr<juce::Label> m11Label;
    std::unique_ptr<ValueField> m11ValueLabel;
    std::unique_ptr<juce::Label> m12Label;
    std::unique_ptr<ValueField> m12ValueLabel;
    std::unique_ptr<juce::Label> m21Label;
    std::unique_ptr<ValueField> m21ValueLabel;
    std::unique_ptr<juce::Label> m22Label;
    std::unique_ptr<ValueField> m22ValueLabel;
    std::unique_ptr<juce::Label> leftFormulaLabel, rightFormulaLabel;
    BrindleAudioProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrindleEditor)
};
