#include "PointerLeaveWatcher.h"

PointerLeaveWatcher::PointerLeaveWatcher (std::function<void()> callback)
    : onLeave (std::move (callback))
{
}

PointerLeaveWatcher::~PointerLeaveWatcher() { stopWatching(); }

void PointerLeaveWatcher::watchWindowOf (juce::Component& component)
{
    stopWatching();

    if (component.getPeer() == nullptr)
        return;

    window = component.getTopLevelComponent();
    window->addMouseListener (this, true);
}

void PointerLeaveWatcher::stopWatching()
{
    if (window != nullptr)
        window->removeMouseListener (this);

    window = nullptr;
}

// Every component of the window tells of the pointer leaving it, and a window manager's grab
// during a click says so too; only where the pointer is now tells whether it left the window.
void PointerLeaveWatcher::mouseExit (const juce::MouseEvent&)
{
    if (window != nullptr && !isOverWindowOf (*window))
        onLeave();
}

bool PointerLeaveWatcher::isOverWindowOf (const juce::Component& component)
{
    return component.getTopLevelComponent()->getScreenBounds().contains (juce::Desktop::getMousePosition());
}
