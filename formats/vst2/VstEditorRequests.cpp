#include "VstEditorRequests.h"

#include "embedding/EditorHolder.h"
#include "embedding/EditorScale.h"
#include "embedding/HostDrivenEventLoop.h"

VstEditorRequests::VstEditorRequests (juce::AudioProcessor& p) noexcept
    : processor (p)
{
}

VstEditorRequests::~VstEditorRequests() = default;

intptr_t VstEditorRequests::dispatch (int32_t opcode, void* ptr)
{
    // Hosts may make instances on one thread and drive their editors on another, as JUCE's own
    // Linux wrappers allow: whichever thread sends editor requests is the message thread.
    HostDrivenEventLoop::claimMessageThread();

    switch (opcode)
    {
        case vst::effEditGetRect:
            return getRect (ptr);

        case vst::effEditOpen:
            return open (ptr);

        case vst::effEditClose:
            holder.reset();
            return 0;

        case vst::effEditIdle:
            // The editor's only clock: there is no timer sending audioMasterIdle while a button is
            // held. JUCE's timers and the editor's mouse events run only from here on Linux, so
            // such a timer could not fire in the one case it is for, and a timer thread calling
            // the host would send a user-interface request from a thread the host does not expect.
            HostDrivenEventLoop::processPendingEvents();

            if (holder != nullptr)
                holder->paintPendingAreas();

            return 0;

        default:
            return 0;
    }
}

// Measures the open editor, or else one made for the purpose and deleted again at once: an editor
// kept from here would be one that nothing shows, since effEditOpen builds its own.
intptr_t VstEditorRequests::getRect (void* ptr)
{
    if (ptr == nullptr)
        return 0;

    const auto measured =
        holder == nullptr ? EditorHolder::makeFor (processor, EditorScale::of (hostScale)) : nullptr;
    const auto* const editor = holder != nullptr ? holder.get() : measured.get();

    if (editor == nullptr)
        return 0;

    rect = { 0, 0, (int16_t) editor->getHeight(), (int16_t) editor->getWidth() };
    *static_cast<vst::ERect**> (ptr) = &rect;
    return (intptr_t) &rect;
}

// An editor that is not in the host's window is one that nothing shows, so it is not kept.
intptr_t VstEditorRequests::open (void* hostWindow)
{
    holder.reset();
    auto opened = EditorHolder::makeFor (processor, EditorScale::of (hostScale));

    if (opened == nullptr || !opened->attachToHostWindow (hostWindow))
        return 0;

    holder = std::move (opened);
    return 1;
}

intptr_t VstEditorRequests::setHostScale (float factor)
{
    const auto taken = EditorScale::fromHost (factor);

    if (!taken)
        return 0;

    HostDrivenEventLoop::claimMessageThread();
    hostScale = taken;

    if (holder != nullptr)
        holder->setScale (*hostScale);

    return 1;
}
