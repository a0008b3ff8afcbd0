#include "WindowManagerAtoms.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
void WindowManagerAtoms::makeSureTheyExist()
{
    auto* const windowSystem = juce::XWindowSystem::getInstance();
    auto* const display = windowSystem->getDisplay();

    if (display == nullptr)
        return;

    // The names JUCE reads once, when it opens the display, without creating them.
    const char* names[] = { "WM_PROTOCOLS",        "WM_TAKE_FOCUS",   "WM_DELETE_WINDOW",
                            "_NET_WM_PING",        "WM_CHANGE_STATE", "WM_STATE",
                            "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",   "_NET_WM_STATE_HIDDEN" };
    auto& x11 = *juce::X11Symbols::getInstance();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        for (const auto* name : names)
            x11.xInternAtom (display, name, False);
    }

    // JUCE keeps what it read then; reading again gives the atoms that now exist. The object is
    // JUCE's own, not a constant, so writing it through the cast is sound.
    auto& atoms = const_cast<juce::XWindowSystemUtilities::Atoms&> (windowSystem->getAtoms());
    atoms = juce::XWindowSystemUtilities::Atoms (display);
}
#else
void WindowManagerAtoms::makeSureTheyExist() {}
#endif
