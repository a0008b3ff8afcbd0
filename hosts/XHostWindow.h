#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Xlib's own name for its Display: its header's macros would break the headers of this one's users.
struct _XDisplay;

/** A top-level X window standing in for a host's editor frame, on a connection of its own to the
    display that DISPLAY names, and the pixels shown in it.

    Its X error handling is the process's: a host process sets its own (IgnoredXErrors) or none.
    What it does with the input focus is one of the ways real hosts' frames treat it; each acts
    once handlePendingEvents sees the focus move. A click into its own area, outside the embedded
    window, takes the focus for it.
*/
class XHostWindow
{
public:
    enum class Focus
    {
        /** Passes the focus on to the window embedded in it whenever it gets it, as Carla does. */
        passesItOn,
        /** Takes the focus for itself once mapped and never moves it into the embedded window, as
            MusE's LV2 editor frame does; what the embedded window takes itself it keeps. Like
            MusE it writes the time the window was embedded as that window's user time, so a
            request for the focus that carries it is older than the frame's own and ignored. */
        keepsIt,
        /** As keepsIt, and takes the focus back to itself whenever the embedded window takes it,
            as a toolkit does that keeps its own widgets' focus on its top-level window. */
        takesItBack,
    };

    /** What the window shows where nothing has drawn over it: black. */
    static constexpr uint32_t backgroundRgb = 0x000000;

    /** A rectangle of pixels, row by row, each as 0xRRGGBB. */
    struct Pixels
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> rgb;

        uint32_t getRgb (int x, int y) const { return rgb[(size_t) (y * width + x)]; }

        bool operator== (const Pixels& other) const
        {
            return width == other.width && height == other.height && rgb == other.rgb;
        }

        bool operator!= (const Pixels& other) const { return !operator== (other); }
    };

    /** Maps the window at the screen's top-left corner. A display that refuses the connection is
        asked again for up to a second, since a server may still be starting or resetting; if it
        never answers, isOpen() is false and getOpenError() says why.
    */
    XHostWindow (int width, int height, Focus focus = Focus::passesItOn);
    ~XHostWindow();

    bool isOpen() const noexcept { return display != nullptr; }

    /** Names the display and the reason it could not be opened; empty while isOpen(). */
    const std::string& getOpenError() const noexcept { return openError; }

    /** What effEditOpen takes on Linux: the window's id. */
    void* getHandle() const noexcept { return reinterpret_cast<void*> (window); }

    unsigned long getWindowId() const noexcept { return window; }

    int getWidth() const noexcept { return windowWidth; }
    int getHeight() const noexcept { return windowHeight; }

    /** Handles what the server has sent the window since the last call, as a host's event loop
        does, with the focus as the window's Focus has it.
    */
    void handlePendingEvents() const;

    /** The size of each window embedded directly in this one. */
    std::vector<std::pair<int, int>> getChildSizes() const;

    /** What the window shows in the rectangle, embedded windows included, even where other
        windows cover it; empty if the rectangle is not inside the window.
    */
    Pixels capture (int x, int y, int width, int height) const;

    Pixels capture() const { return capture (0, 0, windowWidth, windowHeight); }

    XHostWindow (const XHostWindow&) = delete;
    XHostWindow& operator= (const XHostWindow&) = delete;

private:
    static _XDisplay* openDisplay (std::string& error);
    std::vector<unsigned long> getChildren() const;
    void handleFocusEvent (int type, int detail) const;
    void focusOwnWindow() const;
    void stampUserTime (unsigned long embedded) const;
    unsigned long serverTime() const;

    std::string openError;
    _XDisplay* display;
    unsigned long window = 0;
    int windowWidth, windowHeight;
    Focus focus;
};
