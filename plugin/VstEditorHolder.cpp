#include "VstEditorHolder.h"

#include "XRequestCheck.h"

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

bool VstEditorHolder::attachToHostWindow (void* hostWindow)
{
    if (hostWindow == nullptr)
        return false;

    // A host window that is not there shows on X11 only as the server's error, on Windows as no
    // window made.
    if (XRequestCheck::succeeds ([this, hostWindow] { showIn (hostWindow); }) && hasNativeWindow())
        return true;

    // Every request on a window the server refused fails as well, its removal's too.
    XRequestCheck::succeeds ([this] { removeFromDesktop(); });
    return false;
}

void VstEditorHolder::showIn (void* hostWindow)
{
    setVisible (false);
    addToDesktop (0, hostWindow);
    setVisible (true);
}

bool VstEditorHolder::hasNativeWindow() const
{
    const auto* const peer = getPeer();
    return peer != nullptr && peer->getNativeHandle() != nullptr;
}

void VstEditorHolder::paintPendingAreas()
{
    if (auto* const peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}
