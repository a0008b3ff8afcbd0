/*
 * Opens and closes the tests' own connection to the display that DISPLAY names.
 */
#include "DesktopTest.h"

#include <X11/Xlib.h>

_XDisplay* DesktopTest::openDisplay() { return XOpenDisplay (nullptr); }

void DesktopTest::closeDisplay (_XDisplay* display) { XCloseDisplay (display); }
