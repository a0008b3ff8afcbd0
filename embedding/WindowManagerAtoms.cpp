#include "WindowManagerAtoms.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iterator>

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // The atoms of JUCE's table that it looks up without creating them.
    bool hasEveryAtom (const juce::XWindowSystemUtilities::Atoms& atoms)
    {
        const Atom looked[] = { atoms.protocols,       atoms.protocolList[0], atoms.protocolList[1],
                                atoms.protocolList[2], atoms.changeState,     atoms.state,
                                atoms.windowType,      atoms.windowState,     atoms.windowStateHidden };
        return std::find (std::begin (looked), std::end (looked), (Atom) None) == std::end (looked);
    }
} // namespace

void WindowManagerAtoms::makeSureTheyExist()
{
    auto* const windowSystem = juce::XWindowSystem::getInstance();
    auto* const display = windowSystem->getDisplay();

    // Under a window manager, or once made, there is nothing to do and no round trip to pay.
    if (display == nullptr || hasEveryAtom (windowSystem->getAtoms()))
        return;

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
