/*
 * Gives a component's own window the keyboard focus, by a direct X11 request on Linux and BSD and
 * through JUCE's peer elsewhere.
 */
#include "WindowFocus.h"

// Has to be defined before the JUCE header, which declares the X11 wrappers used below only with
// it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD

void WindowFocus::takeFor (juce::Component& component)
{
    auto* const peer = component.getPeer();

    // Without a peer there is no native window to ask for.
    if (peer == nullptr || peer->isFocused())
        return;

    auto* const display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) peer->getNativeHandle();
    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes{};

    // A window that is not on the screen cannot take the focus, and asking is an X error.
    if (display != nullptr && x11.xGetWindowAttributes (display, window, &attributes) != 0
        && attributes.map_state == IsViewable)
        x11.xSetInputFocus (display, window, RevertToParent, CurrentTime);
}
#else
void WindowFocus::takeFor (juce::Component& component)
{
    if (auto* const peer = component.getPeer())
        peer->grabFocus();
}
#endif
