/*
 * Opens an X connection of its own, maps a black window for others to be embedded in and acts out
 * one of several ways of treating the input focus. The constructor selects the events that the
 * rest depends on, and they wait in the queue until handlePendingEvents passes them to the focus
 * and time helpers. Child sizes and captures are asked of the server directly and need no event
 * handled first. Everything that talks to the server needs the display, so isOpen() has to be true
 * before those calls.
 */
#include "XHostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace
{
    constexpr auto openPatience = std::chrono::seconds (1);
    constexpr auto openRetryPause = std::chrono::milliseconds (20);

    /** One colour component of a true-colour pixel, scaled to 0..255. */
    uint32_t component (unsigned long pixel, unsigned long mask)
    {
        // With no bit set, the search below for the lowest one would never end.
        if (mask == 0)
            return 0;

        auto shift = 0;

        while (((mask >> shift) & 1) == 0)
            ++shift;

        // The shifted mask is also the component's largest value. For a mask of 0xf800 the shift
        // is 11 and the maximum 31, so the pixel 0x8000 gives 16 * 255 / 31 = 131, and a full
        // component gives 255 at any depth.
        const auto maximum = mask >> shift;
        return (uint32_t) (((pixel & mask) >> shift) * 255 / maximum);
    }
} // namespace

_XDisplay* XHostWindow::openDisplay (std::string& error)
{
    const std::string name = XDisplayName (nullptr);

    // Waiting cannot set the variable, so this fails at once instead of using up the retry time.
    if (name.empty())
    {
        error = "cannot open an X display: DISPLAY is not set";
        return nullptr;
    }

    const auto end = std::chrono::steady_clock::now() + openPatience;

    for (;;)
    {
        // A successful call need not reset errno, so an older error left in it would be reported
        // as the reason for this attempt.
        errno = 0;

        if (auto* const opened = XOpenDisplay (nullptr))
            return opened;

        // Xlib leaves the socket's error in errno; 0 means the server answered with a refusal.
        const auto reason = errno;

        // The time is checked after an attempt has failed, so there is at least one attempt
        // however slow it is. With pauses of 20 ms, about fifty fit into the second.
        if (std::chrono::steady_clock::now() >= end)
        {
            error = "cannot open the X display \"" + name + "\": "
                    + (reason != 0 ? std::system_category().message (reason)
                                   : "the server refused the connection");
            return nullptr;
        }

        std::this_thread::sleep_for (openRetryPause);
    }
}

// openDisplay writes to openError while the members are being initialised. That works because
// openError is declared before display in the class and so is constructed already; swapping the
// two declarations would break it.
XHostWindow::XHostWindow (int width, int height, Focus f)
    : display (openDisplay (openError))
    , windowWidth (width)
    , windowHeight (height)
    , focus (f)
{
    if (display == nullptr)
        return;

    // The server keeps the window's contents, embedded windows included, while others cover it,
    // so a capture shows this window only.
    const auto screen = DefaultScreen (display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel (display, screen);
    attributes.backing_store = Always;

    window = XCreateWindow (display,
                            RootWindow (display, screen),
                            0,
                            0,
                            (unsigned int) width,
                            (unsigned int) height,
                            0,
                            DefaultDepth (display, screen),
                            InputOutput,
                            DefaultVisual (display, screen),
                            CWBackPixel | CWBackingStore,
                            &attributes);
    XStoreName (display, window, "Brindle test host");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints (display, window, &hints);
    // Each mask feeds code further down: StructureNotifyMask brings the MapNotify of this window,
    // SubstructureNotifyMask the CreateNotify of its children, and the focus and button masks
    // their own branches. Without PropertyChangeMask, serverTime would wait for ever.
    XSelectInput (display,
                  window,
                  FocusChangeMask | StructureNotifyMask | SubstructureNotifyMask | ButtonPressMask
                      | PropertyChangeMask);
    XMapWindow (display, window);
    // Waits until the server has handled the requests, and with False keeps the events that came
    // meanwhile for handlePendingEvents.
    XSync (display, False);
}

XHostWindow::~XHostWindow()
{
    if (display != nullptr)
    {
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }
}

void XHostWindow::handlePendingEvents() const
{
    // XNextEvent blocks on an empty queue, so it is called only after XPending has counted
    // something. Events caused by the handlers are taken too if they arrive before the queue runs
    // dry.
    while (XPending (display) > 0)
    {
        XEvent event{};
        XNextEvent (display, &event);

        // A click into the window's own area, outside the embedded one, takes the focus as a
        // toolkit's window does.
        if ((event.type == MapNotify && event.xmap.window == window && focus != Focus::passesItOn)
            || (event.type == ButtonPress && event.xbutton.window == window))
            focusOwnWindow();
        else if ((event.type == FocusIn || event.type == FocusOut) && event.xfocus.window == window)
            handleFocusEvent (event.type, event.xfocus.detail);
        else if (event.type == CreateNotify && event.xcreatewindow.parent == window
                 && focus == Focus::keepsIt)
            stampUserTime (event.xcreatewindow.window);
    }

    XFlush (display);
}

void XHostWindow::handleFocusEvent (int type, int detail) const
{
    // NotifyInferior means that the focus came back from a window inside this one. Passing it on
    // then would return it to the child that has just given it up.
    if (focus == Focus::passesItOn && type == FocusIn && detail != NotifyInferior)
    {
        const auto children = getChildren();

        // The server lists children from the bottom of the stacking order to the top, so with
        // several of them the lowest gets the focus.
        if (!children.empty())
            XSetInputFocus (display, children.front(), RevertToParent, CurrentTime);
    }

    // The focus went from this window into the embedded one.
    if (focus == Focus::takesItBack && type == FocusOut && detail == NotifyInferior)
        focusOwnWindow();
}

void XHostWindow::focusOwnWindow() const { XSetInputFocus (display, window, RevertToParent, CurrentTime); }

void XHostWindow::stampUserTime (unsigned long embedded) const
{
    // Xlib takes data of format 32 as an array of long, even where a long has 64 bits, so the
    // value must be a long and not an int32_t.
    const auto time = (long) serverTime();
    XChangeProperty (display,
                     embedded,
                     XInternAtom (display, "_NET_WM_USER_TIME", False),
                     XA_CARDINAL,
                     32,
                     PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&time),
                     1);
}

// A property change is stamped with the server's time, which no other request tells a client.
unsigned long XHostWindow::serverTime() const
{
    const auto atom = XInternAtom (display, "BRINDLE_TEST_HOST_TIME", False);
    // Appending no elements leaves the property's contents as they are but still raises a
    // PropertyNotify, which carries the time.
    XChangeProperty (display, window, atom, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XEvent event{};
    // Blocks until the matching event arrives and removes only that one; the others stay queued in
    // order for handlePendingEvents. The predicate is a plain function pointer and cannot capture,
    // so the atom travels through the argument.
    XIfEvent (
        display,
        &event,
        [] (Display*, XEvent* e, XPointer a) {
            return e->type == PropertyNotify && e->xproperty.atom == *reinterpret_cast<Atom*> (a) ? True
                                                                                                  : False;
        },
        reinterpret_cast<XPointer> (const_cast<Atom*> (&atom)));
    return event.xproperty.time;
}

std::vector<unsigned long> XHostWindow::getChildren() const
{
    XSync (display, False);
    Window root{}, parent{}, *children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> found;

    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        // Xlib allocated the list, so it is copied and then freed. Without children the count is 0
        // and the result is empty, as it is when the query fails.
        found.assign (children, children + count);
        XFree (children);
    }

    return found;
}

std::vector<std::pair<int, int>> XHostWindow::getChildSizes() const
{
    std::vector<std::pair<int, int>> sizes;

    for (const auto child : getChildren())
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes (display, child, &attributes);
        sizes.emplace_back (attributes.width, attributes.height);
    }

    return sizes;
}

XHostWindow::Pixels XHostWindow::capture (int x, int y, int width, int height) const
{
    // The server answers a rectangle that leaves the window with an error, so it is turned away
    // here. In a window 300 wide, x = 200 with a width of 100 still fits and 101 does not.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > windowWidth || y + height > windowHeight)
        return {};

    auto* const image =
        XGetImage (display, window, x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    const auto* const visual = DefaultVisual (display, DefaultScreen (display));
    Pixels pixels{ width, height, std::vector<uint32_t> ((size_t) (width * height)) };

    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const auto pixel = XGetPixel (image, column, row);
            // The index is the one Pixels::getRgb uses. Components of 0x10, 0x20 and 0x30 join to
            // 0x102030, whatever the layout of the visual.
            pixels.rgb[(size_t) (row * width + column)] = component (pixel, visual->red_mask) << 16
                                                          | component (pixel, visual->green_mask) << 8
                                                          | component (pixel, visual->blue_mask);
        }
    }

    // Frees the pixel data along with the image, so it has to follow the loop.
    XDestroyImage (image);
    return pixels;
}
