/*
 * Swaps the resource property on the X root window for the life of one object, over a display
 * connection of its own. The constructor reads the old text before writing the new one, and the
 * destructor writes that text back or deletes the property. The fixture template builds such an
 * object ahead of its base's set-up, and as a member it lives on until after the tear-down.
 */
#pragma once

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>
#include <string>

/** An X resource database on the root window of $DISPLAY while the object lives, where xrdb puts
    a desktop's, and whatever was there before put back afterwards.
*/
class ScopedXResources
{
public:
    explicit ScopedXResources (const std::string& resources)
        : display (XOpenDisplay (nullptr))
    {
        /* With no X server to reach, nothing is changed and the destructor does nothing either;
           isSet() then returns false. */
        if (display == nullptr)
            return;

        previous = read();
        write (resources);
    }

    ~ScopedXResources()
    {
        if (display == nullptr)
            return;

        if (previous)
            write (*previous);
        else
            XDeleteProperty (display, root(), XA_RESOURCE_MANAGER);

        /* Closing the connection also sends the deletion, which may still be queued. */
        XCloseDisplay (display);
    }

    bool isSet() const noexcept { return display != nullptr; }

    ScopedXResources (const ScopedXResources&) = delete;
    ScopedXResources& operator= (const ScopedXResources&) = delete;

private:
    Window root() const { return DefaultRootWindow (display); }

    std::optional<std::string> read() const
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;

        /* The length counts 32-bit units, so up to 65536 * 4 = 262144 bytes are read. A missing
           property leaves data null and gives no value, while an empty one gives an empty string,
           so the destructor can tell the two apart. */
        if (XGetWindowProperty (display,
                                root(),
                                XA_RESOURCE_MANAGER,
                                0,
                                1 << 16,
                                False,
                                XA_STRING,
                                &type,
                                &format,
                                &items,
                                &left,
                                &data)
                != Success
            || data == nullptr)
            return {};

        std::string text (reinterpret_cast<const char*> (data), items);
        XFree (data);
        return text;
    }

    void write (const std::string& text) const
    {
        XChangeProperty (display,
                         root(),
                         XA_RESOURCE_MANAGER,
                         XA_STRING,
                         8,
                         PropModeReplace,
                         reinterpret_cast<const unsigned char*> (text.data()),
                         (int) text.size());
        /* Waits until the server has handled the change, so a client that connects next reads the
           new text. */
        XSync (display, False);
    }

    Display* display;
    std::optional<std::string> previous;
};

/** The test fixture Base on a desktop whose X resources ask for twice the pixels, set before
    Base's own set-up opens anything.
*/
template <typename Base>
class AtTwiceTheDensity : public Base
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") != nullptr)
        {
            /* 192 is twice the usual 96 dots per inch. A failure returns from here, before the
               base's set-up runs. */
            ASSERT_TRUE (resources.emplace ("Xft.dpi:\t192\n").isSet());
        }

        Base::SetUp();
    }

    std::optional<ScopedXResources> resources;
};
