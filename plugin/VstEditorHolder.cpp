#include "VstEditorHolder.h"

VstEditorHolder::VstEditorHolder (juce::AudioProcessor& processor,
                                  std::unique_ptr<juce::AudioProcessorEditor> ed)
    : owner (processor)
    , editor (std::move (ed))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    setSize (editor->getWidth(), editor->getHeight());
}

VstEditorHolder::~VstEditorHolder()
{
    owner.editorBeingDeleted (editor.get());
    removeChildComponent (editor.get());
    editor.reset();
}

void VstEditorHolder::attachToHostWindow (void* hostWindow)
{
    setVisible (false);
    addToDesktop (0, hostWindow);
    setVisible (true);
}

void VstEditorHolder::paintPendingAreas()
{
    if (auto* const peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}
