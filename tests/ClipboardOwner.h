#pragma once

#include <string>
#include <sys/types.h>

/** xclip offering a file's text on the CLIPBOARD selection of the display that DISPLAY names, as
    another program a user copied from does, until this goes.
*/
class ClipboardOwner
{
public:
    /** Starts xclip and waits until it owns the selection; isServing() tells whether it does. */
    explicit ClipboardOwner (const std::string& textFile);
    ~ClipboardOwner();

    bool isServing() const noexcept { return serving; }

    /** Why xclip does not serve the text; empty while isServing(). */
    const std::string& getError() const noexcept { return error; }

    ClipboardOwner (const ClipboardOwner&) = delete;
    ClipboardOwner& operator= (const ClipboardOwner&) = delete;

private:
    pid_t pid = -1;
    bool serving = false;
    std::string error;
};
