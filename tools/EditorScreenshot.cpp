/*
 * Opens a plug-in's editor in an X window, waits until it has painted and settled, then converts
 * the captured pixels to an image and saves that as a PNG file. Each failed step calls fail, which
 * throws, so later steps can rely on the earlier ones.
 */
#include "EditorScreenshot.h"

#include "hosts/VstEditorWindow.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

// Last: Xlib's macros would break the headers above.
#include "hosts/IgnoredXErrors.h"

namespace
{
    constexpr auto paintTimeout = std::chrono::seconds (5);

    juce::Image toImage (const XHostWindow::Pixels& pixels)
    {
        // Left uncleared, as the loops below set every pixel.
        juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);

        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                image.setPixelAt (x, y, juce::Colour (0xff000000 | pixels.getRgb (x, y)));

        return image;
    }

    void writePng (const juce::Image& image, const juce::File& file)
    {
        // Encoding goes to memory first, so a failed encoding leaves an existing file untouched.
        juce::MemoryOutputStream png;

        if (!juce::PNGImageFormat().writeImageToStream (image, png)
            || !file.replaceWithData (png.getData(), png.getDataSize()))
            juce::ConsoleApplication::fail ("cannot write " + file.getFullPathName());
    }
} // namespace

void EditorScreenshot::write (const VstInstance& instance, const juce::File& png)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        juce::ConsoleApplication::fail ("no X display: DISPLAY is not set");

    // Done before the editor window is created, so that it covers the opening too.
    IgnoredXErrors::installIfDisplayed();
    const VstEditorWindow editor (instance);

    if (!editor.isOpen())
        juce::ConsoleApplication::fail ("the plug-in's editor did not open: " + editor.getOpenError());

    if (!editor.idleUntilPainted (paintTimeout))
        juce::ConsoleApplication::fail ("the plug-in's editor did not paint");

    writePng (toImage (editor.idleUntilSettled (paintTimeout)), png);
    std::cout << "wrote " << png.getFullPathName() << std::endl;
}
