/*
 * Puts up a plain top-level window for other windows to be embedded in, measures those children
 * and copies the pixels of the first one. The constructor gets the window class, creates and shows
 * the window, then drains the message queue; if the class or the window cannot be had, the handle
 * stays null, which is what isOpen() reports. The two queries walk the children through GetWindow
 * each time, so they see what is embedded at that moment and nothing is cached.
 */
#include "Win32HostWindow.h"

#include <windows.h>

namespace
{
    const wchar_t* registeredClassName()
    {
        // The initialiser of the static runs once in the process, so a second window reuses the
        // class instead of registering the same name again, which RegisterClassW refuses. A
        // failure is kept as null in the same way.
        static const auto* const name = []
        {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW (nullptr);
            windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
            windowClass.lpszClassName = L"BrindleTestHostWindow";
            return RegisterClassW (&windowClass) != 0 ? windowClass.lpszClassName : nullptr;
        }();

        return name;
    }
} // namespace

Win32HostWindow::Win32HostWindow (int width, int height)
{
    if (registeredClassName() == nullptr)
        return;

    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // AdjustWindowRect grows the rectangle outwards from the client area, so left and top become
    // negative and the outer size is a difference. With borders of 8 and a caption edge of 31, 400
    // x 300 becomes -8, -31, 408, 308, a window of 416 x 339.
    RECT frame{ 0, 0, width, height };
    AdjustWindowRect (&frame, style, FALSE);

    window = CreateWindowExW (0,
                              registeredClassName(),
                              L"Host",
                              style,
                              0,
                              0,
                              frame.right - frame.left,
                              frame.bottom - frame.top,
                              nullptr,
                              nullptr,
                              GetModuleHandleW (nullptr),
                              nullptr);

    if (window != nullptr)
    {
        ShowWindow (window, SW_SHOWNORMAL);
        dispatchPendingMessages();
    }
}

Win32HostWindow::~Win32HostWindow()
{
    if (window != nullptr)
        DestroyWindow (window);
}

std::vector<std::pair<int, int>> Win32HostWindow::getChildSizes() const
{
    std::vector<std::pair<int, int>> sizes;

    for (auto* child = GetWindow (window, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
    {
        RECT client{};
        GetClientRect (child, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        sizes.emplace_back (client.right, client.bottom);
    }

    return sizes;
}

std::vector<uint32_t> Win32HostWindow::captureFirstChild() const
{
    auto* const child = GetWindow (window, GW_CHILD);
    RECT bounds{};

    if (child == nullptr || !GetClientRect (child, &bounds) || bounds.right <= 0 || bounds.bottom <= 0)
        return {};

    const auto width = bounds.right, height = bounds.bottom;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    auto* const windowContext = GetDC (child);
    auto* const memoryContext = CreateCompatibleDC (windowContext);
    // The section owns the memory behind bits and frees it in DeleteObject, so the pixels are
    // copied out before that. At 32 bits a pixel the rows have no padding, and width * height
    // values lie end to end.
    auto* const bitmap = CreateDIBSection (windowContext, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint32_t> pixels;

    if (bitmap != nullptr)
    {
        auto* const previous = SelectObject (memoryContext, bitmap);

        if (BitBlt (memoryContext, 0, 0, width, height, windowContext, 0, 0, SRCCOPY))
        {
            const auto* const first = static_cast<const uint32_t*> (bits);
            pixels.assign (first, first + (size_t) width * (size_t) height);

            // The top byte of a BI_RGB pixel carries no colour and may hold anything. Without the
            // mask, 0xff102030 and 0x00102030 would differ although both show 0x102030.
            for (auto& pixel : pixels)
                pixel &= 0xffffff;
        }

        // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes
        // back first.
        SelectObject (memoryContext, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memoryContext);
    ReleaseDC (child, windowContext);
    return pixels;
}

void Win32HostWindow::dispatchPendingMessages()
{
    MSG message;

    // PeekMessageW returns at once when the queue is empty, so the loop ends there instead of
    // waiting as GetMessageW would.
    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}
