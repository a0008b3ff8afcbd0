/*
 * Opens an xcb connection of its own and creates the atoms over it. The constructor loads libxcb
 * at run time, finds its functions by name and gives up quietly, with connection left null, if the
 * display, the library or a function it needs to connect is not there. The destructor goes by
 * connection alone to tell whether there is anything to close.
 */
#include "HostDisplayAtoms.h"

#include "WindowManagerAtoms.h"

#if JUCE_LINUX || JUCE_BSD
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // Those the window managers' atoms come with: a host titles its windows with these.
    constexpr const char* titleAtoms[] = { "UTF8_STRING", "_NET_WM_NAME" };

    // Null if the library has no such function. Callers pass the decltype of xcb's own
    // declaration, which gives the exact signature without linking against xcb.
    template <typename Function>
    Function* functionOf (juce::DynamicLibrary& library, const char* name)
    {
        return reinterpret_cast<Function*> (library.getFunction (name));
    }

    void makeAtoms (xcb_connection_t* connection, juce::DynamicLibrary& xcb)
    {
        auto* const intern = functionOf<decltype (xcb_intern_atom)> (xcb, "xcb_intern_atom");
        auto* const reply = functionOf<decltype (xcb_intern_atom_reply)> (xcb, "xcb_intern_atom_reply");

        if (intern == nullptr || reply == nullptr)
            return;

        std::vector<xcb_intern_atom_cookie_t> cookies;
        // Only sends the request and keeps its cookie. The 0 is only_if_exists turned off, so the
        // server creates an atom that is missing.
        const auto ask = [&] (const char* name)
        { cookies.push_back (intern (connection, 0, (uint16_t) std::strlen (name), name)); };
        std::for_each (std::begin (WindowManagerAtoms::names), std::end (WindowManagerAtoms::names), ask);
        std::for_each (std::begin (titleAtoms), std::end (titleAtoms), ask);

        // One round trip: the atoms exist once the replies are in.
        for (const auto& cookie : cookies)
            std::free (reply (connection, cookie, nullptr));
    }
} // namespace

HostDisplayAtoms::HostDisplayAtoms()
{
    // JUCE itself would try ":0.0" without a name.
    const auto* const display = std::getenv ("DISPLAY");

    if (display == nullptr || *display == 0 || !xcb.open ("libxcb.so.1"))
        return;

    auto* const connect = functionOf<decltype (xcb_connect)> (xcb, "xcb_connect");
    auto* const hasError = functionOf<decltype (xcb_connection_has_error)> (xcb, "xcb_connection_has_error");
    auto* const disconnect = functionOf<decltype (xcb_disconnect)> (xcb, "xcb_disconnect");

    // Checked before connecting, since a connection that could not be closed again must not be
    // opened.
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
        return;

    auto* const opened = connect (display, nullptr);

    // A failed connection is an object of its own that still wants disconnecting.
    if (hasError (opened) != 0)
    {
        disconnect (opened);
        return;
    }

    makeAtoms (opened, xcb);
    connection = opened;
}

HostDisplayAtoms::~HostDisplayAtoms()
{
    // The library is a member and so stays loaded until this body is done. The lookup needs no
    // null test: the constructor found the same function before it set connection.
    if (connection != nullptr)
        functionOf<decltype (xcb_disconnect)> (xcb, "xcb_disconnect") (
            static_cast<xcb_connection_t*> (connection));
}
#else
HostDisplayAtoms::HostDisplayAtoms() {}
HostDisplayAtoms::~HostDisplayAtoms() {}
#endif
