/*
 * Shows the four matrix coefficients as editable fields under a preset bar and keeps fields and
 * processor in step. A finished edit goes through labelTextChanged into the processor's atomic;
 * changes from outside come back as a change message or a restored preset, and both end in
 * refreshWidgets. Fields and coefficients are matched by position alone, so valueLabels and the
 * processor's table must keep one order. The panel can be without a processor, in which case
 * edits, refreshes and state calls do nothing.
 */
#include "BrindleEditor.h"

#include "core/BrindleAudioProcessor.h"
#include "core/BrindleIdentity.h"
#include "state/NumberText.h"

namespace
{
    constexpr int rowHeight = 20;
    constexpr int nameWidth = 48;

    // The texts of one coefficient's two labels: name and valueName are the component names, while
    // text and valueText are what is displayed. The tooltip goes on the name label.
    struct CoefficientTexts
    {
        const char* name;
        const char* text;
        const char* tooltip;
        const char* valueName;
        const char* valueText; // shown until the first refresh
    };

    // In these names the first digit is the output and the second the input, 1 being left and 2
    // right; so m12 is the right input's share of the left output.
    const CoefficientTexts m11Texts{
        "M11", "m11=", "Amount by which the left input goes to the left output.", "EditM11", "1.0"
    };
    const CoefficientTexts m12Texts{
        "M12", "m12=", "Amount by which the right input goes to the left output.", "EditM12", "0.0"
    };
    const CoefficientTexts m21Texts{
        "M21", "m21=", "Amount by which the left input goes to the right output.", "EditM21", "0.0"
    };
    const CoefficientTexts m22Texts{
        "M22", "m22=", "Amount by which the right input goes to the right output.", "EditM22", "1.0"
    };

    std::unique_ptr<juce::Label> nameLabel (const CoefficientTexts& texts)
    {
        auto label = std::make_unique<juce::Label> (texts.name, texts.text);
        label->setTooltip (texts.tooltip);
        return label;
    }

    std::unique_ptr<ValueField> valueLabel (const CoefficientTexts& texts)
    {
        auto label = std::make_unique<ValueField> (texts.valueName, texts.valueText);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::white);
        label->setColour (juce::Label::outlineColourId, juce::Colours::black);
        return label;
    }

    std::unique_ptr<juce::Label> formulaLabel (const char* formula)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), formula);
        label->setJustificationType (juce::Justification::centred);
        return label;
    }
} // namespace

BrindleEditor::BrindleEditor (BrindleAudioProcessor* processorToControl)
    : m11Label (nameLabel (m11Texts))
    , m11ValueLabel (valueLabel (m11Texts))
    , m12Label (nameLabel (m12Texts))
    , m12ValueLabel (valueLabel (m12Texts))
    , m21Label (nameLabel (m21Texts))
    , m21ValueLabel (valueLabel (m21Texts))
    , m22Label (nameLabel (m22Texts))
    , m22ValueLabel (valueLabel (m22Texts))
    , leftFormulaLabel (formulaLabel ("L = m11*L + m12*R"))
    , rightFormulaLabel (formulaLabel ("R = m21*L + m22*R"))
    , processor (nullptr)
{
    setSize (280, 120);

    for (auto* label : std::initializer_list<juce::Label*>{ m11Label.get(),
                                                            m11ValueLabel.get(),
                                                            m12Label.get(),
                                                            m12ValueLabel.get(),
                                                            m21Label.get(),
                                                            m21ValueLabel.get(),
                                                            m22Label.get(),
                                                            m22ValueLabel.get(),
                                                            leftFormulaLabel.get(),
                                                            rightFormulaLabel.get() })
        addAndMakeVisible (*label);

    // The handlers below capture a field's index in this array, not the field itself, and
    // editNeighbourOf looks it up again in the same order.
    const auto fields = valueLabels();

    for (size_t i = 0; i < fields.size(); ++i)
    {
        fields[i]->addListener (this);
        fields[i]->onTabKey = [this, i] (bool forward) { editNeighbourOf (i, forward); };
    }

    // The processor member was set to null above, so this call has no earlier processor to detach
    // from and just registers the panel as a listener.
    BrindleEditor::setProcessor (processorToControl);
    // Where they are installed, + and - step through the factory presets from the first click.
    FileManager::startInDirectory (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                       .getChildFile (BrindleIdentity::presetsFolderName));

    drawOutline = false;
    setPresetBarVisible (true);
    // Replaces the fields' initial texts with the processor's current values, so it has to follow
    // setProcessor.
    refreshWidgets();
}

// Takes the panel off the processor's listener list, as the processor outlives its editor and
// would otherwise notify a destroyed object.
BrindleEditor::~BrindleEditor() { BrindleEditor::setProcessor (nullptr); }

// The order m11, m12, m21, m22 is that of BrindleAudioProcessor::coefficients; refreshWidgets and
// labelTextChanged would mix up values if the two differed.
std::array<ValueField*, 4> BrindleEditor::valueLabels() const
{
    return { m11ValueLabel.get(), m12ValueLabel.get(), m21ValueLabel.get(), m22ValueLabel.get() };
}

// Resolves the table's member pointers against the current processor. Without a processor the
// array holds four null pointers, so callers test processor before they use an entry.
std::array<std::atomic<double>*, BrindleAudioProcessor::numCoefficients> BrindleEditor::coefficients() const
{
    if (processor == nullptr)
        return {};

    std::array<std::atomic<double>*, BrindleAudioProcessor::numCoefficients> members{};

    for (size_t i = 0; i < members.size(); ++i)
        members[i] = &(processor->*BrindleAudioProcessor::coefficients[i].member);

    return members;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> BrindleEditor::captureEditorStateXml (const juce::String&)
{
    // The state comes from the processor and not from the fields, so text still being typed is not
    // part of it.
    return processor != nullptr ? processor->buildStateXml() : nullptr;
}

void BrindleEditor::setEditorBounds (int x, int y, int width, int height)
{
    // Comes first because the layout below is computed from the width this call sets.
    KestrelEditorBase::setEditorBounds (x, y, width, height);
    const auto w = getWidth();
    const auto half = w / 2;

    presetLabel->setVisible (false);
    // The bar is laid out from the right, each button placed from the one before. At a width of
    // 324 save starts at 280, load at 236, next at 212 and previous at 192, which leaves the file
    // name 4 to 188.
    saveButton->setBounds (w - 44, 0, 40, rowHeight);
    loadButton->setBounds (saveButton->getX() - 44, 0, 40, rowHeight);
    nextButton->setBounds (loadButton->getX() - 24, 0, 20, rowHeight);
    previousButton->setBounds (nextButton->getX() - 20, 0, 20, rowHeight);
    presetFileNameLabel->setBounds (4, 0, previousButton->getX() - 8, rowHeight);

    // The fields stand as the matrix does: a row for each output and a column for each input. The
    // formula of an output is below the column of the same side, not beside its row.
    placeCoefficientLabels (*m11Label, *m11ValueLabel, 4, 28, half);
    placeCoefficientLabels (*m12Label, *m12ValueLabel, half + 4, 28, half);
    placeCoefficientLabels (*m21Label, *m21ValueLabel, 4, 52, half);
    placeCoefficientLabels (*m22Label, *m22ValueLabel, half + 4, 52, half);
    leftFormulaLabel->setBounds (4, 80, half - 8, rowHeight);
    rightFormulaLabel->setBounds (half + 4, 80, half - 8, rowHeight);

    rebuildBackground();
}

// The value field runs from the name's right edge to 4 pixels before the end of its half.
void BrindleEditor::placeCoefficientLabels (juce::Label& name, juce::Label& value, int x, int y, int half)
{
    name.setBounds (x, y, nameWidth, rowHeight);
    // The 8 is the 4 pixels before the name and the 4 after the value. With half = 162 and x = 4
    // the name ends at 52 and the value is 162 - 48 - 8 = 106 wide, ending at 158.
    value.setBounds (name.getRight(), y, half - name.getWidth() - 8, rowHeight);
}

void BrindleEditor::refreshWidgets()
{
    if (processor == nullptr)
        return;

    // Both arrays have the same order, so index i means the same coefficient in each. The text is
    // set without notification, since a refresh must not come back through labelTextChanged as an
    // edit.
    const auto labels = valueLabels();
    const auto values = coefficients();

    // Setting a label's text would close its editor and drop what the user is typing.
    for (size_t i = 0; i < labels.size(); ++i)
        if (!labels[i]->isBeingEdited())
            labels[i]->setText (NumberText::toText (values[i]->load()), juce::dontSendNotification);
}

bool BrindleEditor::restoreStateXml (const juce::XmlElement& stateXml)
{
    if (processor == nullptr)
        return false;

    // applyStateXml sends no change message, unlike applyStateBlob, so the fields are refreshed
    // directly.
    processor->applyStateXml (&stateXml);
    refreshWidgets();
    return true;
}

void BrindleEditor::labelTextChanged (juce::Label* label)
{
    if (processor == nullptr)
        return;

    const auto labels = valueLabels();
    // The label is found by its address; one that is not a value field is ignored.
    const auto found = std::find (labels.begin(), labels.end(), label);

    if (found == labels.end())
        return;

    // The position among the labels is the position among the coefficients: the third field, index
    // 2, writes m21.
    auto& coefficient = *coefficients()[(size_t) (found - labels.begin())];
    coefficient.store (NumberText::fromText (label->getText()));
    // The field is rewritten from the stored number, so it shows what the audio thread uses and
    // not the text as typed. Without dontSendNotification this would call labelTextChanged again.
    label->setText (NumberText::toText (coefficient.load()), juce::dontSendNotification);
}

// Makes up for the refresh that a field misses while it is being edited. If a state arrives during
// typing and the edit is then dropped, the field would otherwise go on showing the old value.
void BrindleEditor::editorHidden (juce::Label*, juce::TextEditor&)
{
    // The label reports a kept text only after this, so the refresh waits for the message loop.
    juce::MessageManager::callAsync (
        [panel = juce::Component::SafePointer<BrindleEditor> (this)]
        {
            // The panel may be deleted before the message loop gets here; the SafePointer is then
            // null and the call does nothing.
            if (panel != nullptr)
                panel->refreshWidgets();
        });
}

void BrindleEditor::setProcessor (BrindleAudioProcessor* newProcessor)
{
    // The old processor is detached before the pointer is replaced, as it could not be reached
    // afterwards. Passing null therefore just detaches.
    if (processor != nullptr)
        processor->removeChangeListener (this);

    processor = newProcessor;

    if (processor != nullptr)
        processor->addChangeListener (this);
}

// Change messages arrive on the message thread, where labels may be touched, even if the host
// restored the state on another thread.
void BrindleEditor::changeListenerCallback (juce::ChangeBroadcaster*) { refreshWidgets(); }

void BrindleEditor::editNeighbourOf (size_t field, bool forward)
{
    const auto fields = valueLabels();
    // Wraps at both ends: forward from field 3 gives 4 % 4 = 0, and back from field 0 gives (0 +
    // 3) % 4 = 3. Adding size - 1 steps back without taking the unsigned index below zero.
    const auto neighbour = (field + (forward ? 1 : fields.size() - 1)) % fields.size();
    // The false keeps the typed text, so leaving a field by Tab commits it as Return does. This
    // comes before the neighbour opens, so that the edit is finished first.
    fields[field]->hideEditor (false);
    fields[neighbour]->showEditor();
}
