/*
 * Wraps an editor in a component that becomes a native child window of the host's. The holder owns
 * the editor and takes its size from it; attachToHostWindow opens the window through showIn, under
 * XRequestCheck. The processor is only referenced and must outlive the holder, whose destructor
 * still calls it.
 */
#include "EditorHolder.h"

#include "XRequestCheck.h"

EditorHolder::EditorHolder (juce::AudioProcessor& processor,
                            std::unique_ptr<juce::AudioProcessorEditor> ed,
                            float scale)
    : owner (processor)
    , editor (std::move (ed))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    setScale (scale);
}

std::unique_ptr<EditorHolder> EditorHolder::makeFor (juce::AudioProcessor& processor, float scale)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    if (editor == nullptr)
        return {};

    return std::make_unique<EditorHolder> (processor, std::move (editor), scale);
}

void EditorHolder::setScale (float scale)
{
    editor->setScaleFactor (scale);
    // getLocalArea maps the editor's logical bounds through its scale transform, so the factor has
    // to be set first: 324 x 140 at 1.5 makes the holder 486 x 210.
    const auto scaled = getLocalArea (editor.get(), editor->getLocalBounds());
    setSize (scaled.getWidth(), scaled.getHeight());
}

EditorHolder::~EditorHolder()
{
    // The processor has to drop its pointer while the editor still exists, or createEditorIfNeeded
    // could later hand out a deleted one.
    owner.editorBeingDeleted (editor.get());
    removeChildComponent (editor.get());
    editor.reset();
}

bool EditorHolder::attachToHostWindow (void* hostWindow)
{
    if (hostWindow == nullptr)
        return false;

    // A host window that is not there shows on X11 only as the server's error, on Windows as no
    // window made.
    if (XRequestCheck::succeeds ([this, hostWindow] { showIn (hostWindow); }) && getNativeWindow() != nullptr)
        return true;

    // Every request on a window the server refused fails as well, its removal's too.
    XRequestCheck::succeeds ([this] { removeFromDesktop(); });
    return false;
}

void EditorHolder::showIn (void* hostWindow)
{
    setVisible (false);
    addToDesktop (0, hostWindow);
    setVisible (true);
}

void* EditorHolder::getNativeWindow() const
{
    const auto* const peer = getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

void EditorHolder::paintPendingAreas()
{
    if (auto* const peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}
