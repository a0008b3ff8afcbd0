#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The factor an editor is drawn at, which scales its logical 324 x 140 to the pixels the host
    sees: the host's, where it names one, else the desktop's.
*/
struct EditorScale
{
    /** A host's factor within these bounds is taken; others, zero or not a number included, are
        not a scale a window can sensibly have.
    */
    static constexpr float smallest = 0.5f;
    static constexpr float largest = 4.0f;
    static std::optional<float> fromHost (float factor) noexcept;

    /** The host's factor where it names one, else the desktop's. */
    static float of (std::optional<float> hostFactor);

    /** The desktop's factor on Linux: GDK_SCALE where the host sets it, else the X resource
        Xft.dpi over 96; 1 without either, and everywhere else. Asked afresh on each call, since
        the user may change it while the host runs; the X server's answer comes under JUCE's
        display lock.
    */
    static float ofDesktop();

    /** GDK_SCALE's whole number, as GTK reads it; none for anything else. */
    static std::optional<float> fromGdkScale (const char* value);

    /** Xft.dpi in the text of an X resource database, over 96, to the nearest quarter: a desktop
        sets its DPI to whatever the user picked, and at a quarter step the editor's size and most
        of its edges fall on whole pixels. None if it is missing, or comes to less than 1 or more
        than largest.
    */
    static std::optional<float> fromXResources (const juce::String& resources);
};
