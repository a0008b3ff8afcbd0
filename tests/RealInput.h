#pragma once

#include <array>
#include <cstdlib>
#include <string>

/** Real mouse and key events from xdotool, as a user's mouse and keyboard make them, aimed at the
    Brindle editor in a host window; the same for every format.
*/
namespace RealInput
{
    inline bool isAvailable()
    {
        return std::getenv ("DISPLAY") != nullptr && std::system ("command -v xdotool >/dev/null") == 0;
    }

    /** Runs xdotool with the arguments; true if it succeeded. Pass typed text after "--", or a
        leading minus reads as an option. */
    inline bool xdotool (const std::string& arguments)
    {
        return std::system (("xdotool " + arguments).c_str()) == 0;
    }

    /** A value field's place in the editor window. */
    struct Field
    {
        const char* name;
        int x, y, width, height;

        int centreX() const { return x + width / 2; }
        int centreY() const { return y + height / 2; }

        /** Where the field is in an editor drawn at a whole-number scale. */
        constexpr Field scaled (int factor) const
        {
            return { name, x * factor, y * factor, width * factor, height * factor };
        }
    };

    /** The four value fields in the editor window (the panel sits 24 pixels down), in Tab order. */
    constexpr std::array<Field, 4> fields{ { { "m11", 52, 52, 106, 20 },
                                             { "m12", 214, 52, 106, 20 },
                                             { "m21", 52, 76, 106, 20 },
                                             { "m22", 214, 76, 106, 20 } } };

    /** The preset bar's next-file and Save buttons in the editor window. */
    constexpr Field nextButton{ "+", 212, 24, 20, 20 };
    constexpr Field saveButton{ "Save", 280, 24, 40, 20 };

    /** A left click on the field, in the X window whose id is given, whose top-left corner is the
        editor's. */
    inline bool click (unsigned long window, const Field& field)
    {
        return xdotool ("mousemove --window " + std::to_string (window) + " "
                        + std::to_string (field.centreX()) + " " + std::to_string (field.centreY())
                        + " click 1");
    }

    inline bool type (const std::string& text) { return xdotool ("type --delay 20 -- '" + text + "'"); }

    inline bool key (const std::string& keys) { return xdotool ("key --delay 20 " + keys); }

    /** A left click at a point of the window with exactly this title. */
    inline bool clickInWindowTitled (const std::string& title, int x, int y)
    {
        return xdotool ("search --sync --limit 1 --name '^" + title + "$' mousemove --window %1 "
                        + std::to_string (x) + " " + std::to_string (y) + " click 1");
    }

    /** Whether a window with exactly this title is on the display. */
    inline bool windowTitled (const std::string& title)
    {
        return xdotool ("search --name '^" + title + "$' >/dev/null");
    }
} // namespace RealInput
