#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The Windows headers' own name for a window: their macros would break the headers of this one's users.
struct HWND__;

/** A top-level Win32 window standing in for a host's editor frame, and the host's message loop. */
class Win32HostWindow
{
public:
    /** Shows a window with a client area of the size; isOpen() tells whether it could. */
    Win32HostWindow (int width, int height);
    ~Win32HostWindow();

    bool isOpen() const noexcept { return window != nullptr; }

    /** What effEditOpen takes on Windows: the window's handle. */
    void* getHandle() const noexcept { return window; }

    /** The client area's size of each window embedded directly in this one. */
    std::vector<std::pair<int, int>> getChildSizes() const;

    /** What the first window embedded in this one shows, row by row, each pixel as 0xRRGGBB;
        empty if there is none.
    */
    std::vector<uint32_t> captureFirstChild() const;

    /** Dispatches every message waiting for the calling thread's windows, a plug-in's among them,
        as a host's message loop does.
    */
    static void dispatchPendingMessages();

    Win32HostWindow (const Win32HostWindow&) = delete;
    Win32HostWindow& operator= (const Win32HostWindow&) = delete;

private:
    HWND__* window = nullptr;
};
