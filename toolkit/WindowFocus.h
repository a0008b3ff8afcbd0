#pragma once

// The X11 version includes JUCE's X headers, which must come before any other JUCE header.
namespace juce
{
    class Component;
}

/** The keyboard focus of a component's own native window, asked for as an embedded window asks
    for it.
*/
struct WindowFocus
{
    /** Asks for the focus for the window the component is shown in, unless it has it. On X11 the
        request carries the current time: JUCE's own carries the window's user-time property, which
        a host may have written on it long before (MusE does), and the server ignores a request
        older than the last change of the focus.
    */
    static void takeFor (juce::Component& component);
};
