/*
 * Embeds a VST 2 editor in an X host window and drives it by alternating the window's events with
 * effEditIdle. The constructor asks for the size, makes the window and opens the editor in it;
 * only if all three succeed is open set, and the idling methods and the destructor depend on that
 * flag. The waiting methods build on idleOnce(), and the painted and settled checks read captured
 * pixels back from the window.
 */
#include "VstEditorWindow.h"

#include "EditorIdleLoop.h"
#include "VstInstance.h"

#include <algorithm>

namespace
{
    constexpr auto settlePause = std::chrono::milliseconds (50);
} // namespace

VstEditorWindow::VstEditorWindow (const VstInstance& i, XHostWindow::Focus focus)
    : instance (i)
{
    vst::ERect* rect = nullptr;

    // The size has to be known before the window is made. The plug-in hands back a pointer to its
    // own rectangle, so nothing is freed here.
    if (instance.dispatch (vst::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
    {
        openError = "the plug-in gave no editor rectangle";
        return;
    }

    host = std::make_unique<XHostWindow> (rect->right - rect->left, rect->bottom - rect->top, focus);

    if (!host->isOpen())
        openError = host->getOpenError();
    else if (instance.dispatch (vst::effEditOpen, 0, 0, host->getHandle()) == 0)
        openError = "the plug-in refused to open its editor";
    else
        open = true;
}

VstEditorWindow::~VstEditorWindow()
{
    // Runs before the members are destroyed, so the host window still exists while the editor
    // closes and handles one last idle call.
    if (open)
    {
        instance.dispatch (vst::effEditClose);
        instance.dispatch (vst::effEditIdle);
    }
}

bool VstEditorWindow::showsEditorAt (int x, int y) const
{
    const auto pixel = host->capture (x, y, 1, 1);
    // An empty capture counts as not drawn. So does a pixel the editor paints in the window's
    // background colour.
    return !pixel.rgb.empty() && pixel.getRgb (0, 0) != XHostWindow::backgroundRgb;
}

std::chrono::steady_clock::duration VstEditorWindow::idleOnce() const
{
    host->handlePendingEvents();
    // The clock starts after the window's events are handled, so the result covers the plug-in's
    // idle call alone.
    const auto start = std::chrono::steady_clock::now();
    instance.dispatch (vst::effEditIdle);
    return std::chrono::steady_clock::now() - start;
}

std::chrono::steady_clock::duration VstEditorWindow::idleFor (std::chrono::milliseconds duration) const
{
    std::chrono::steady_clock::duration longest{};

    if (open)
        EditorIdleLoop::runFor (duration, [&] { longest = std::max (longest, idleOnce()); });

    return longest;
}

bool VstEditorWindow::idleUntil (const std::function<bool()>& condition,
                                 std::chrono::milliseconds timeout) const
{
    return open
           && EditorIdleLoop::runUntil (
               timeout,
               [this] { idleOnce(); },
               condition);
}

bool VstEditorWindow::idleUntilPainted (std::chrono::milliseconds timeout) const
{
    if (!open)
        return false;

    // The last pixel lies one inside the size: an 800 by 600 window is checked at (0, 0) and (799,
    // 599).
    const auto right = host->getWidth() - 1, bottom = host->getHeight() - 1;
    return idleUntil ([&] { return showsEditorAt (0, 0) && showsEditorAt (right, bottom); }, timeout);
}

XHostWindow::Pixels VstEditorWindow::idleUntilSettled (std::chrono::milliseconds timeout) const
{
    if (!open)
        return {};

    const auto end = std::chrono::steady_clock::now() + timeout;
    auto last = host->capture();

    // Each round idles for settlePause between captures, so equal captures mean the picture held
    // still that long. On timeout the latest capture is returned although it still differed from
    // the one before.
    while (open && std::chrono::steady_clock::now() < end)
    {
        idleFor (settlePause);
        auto next = host->capture();

        if (next == last)
            break;

        last = std::move (next);
    }

    return last;
}
