/*
 * Works out the factor an editor is drawn at. A usable factor from the host wins; otherwise
 * ofDesktop tries one desktop setting after the other and settles for 1. The parsers work on plain
 * text and return an empty optional for what they reject, which is what lets the next source have
 * its turn.
 */
#include "EditorScale.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>

std::optional<float> EditorScale::fromHost (float factor) noexcept
{
    // Not a number fails both comparisons, so it needs no test of its own.
    if (factor >= smallest && factor <= largest)
        return factor;

    return {};
}

float EditorScale::of (std::optional<float> hostFactor) { return hostFactor ? *hostFactor : ofDesktop(); }

std::optional<float> EditorScale::fromGdkScale (const char* value)
{
    if (value == nullptr)
        return {};

    const juce::String text (value);

    // One digit at most: "2" passes, "1.5" and "10" do not. Empty text gets through here, reads as
    // 0 and fails the range test below.
    if (!text.containsOnly ("0123456789") || text.length() > 1)
        return {};

    const auto factor = (float) text.getIntValue();
    return factor >= 1.0f && factor <= largest ? std::optional<float> (factor) : std::nullopt;
}

std::optional<float> EditorScale::fromXResources (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
    {
        if (line.upToFirstOccurrenceOf (":", false, false).trim() != "Xft.dpi")
            continue;

        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();

        // The first Xft.dpi line decides: a value that is no use ends the search.
        if (value.isEmpty() || !value.containsOnly ("0123456789."))
            return {};

        // Rounding four times the ratio gives quarter steps: 110 / 96 is about 1.146, times 4
        // about 4.58, rounded 5, so 1.25. The range is tested afterwards, so 90 still counts as 1.
        const auto factor = std::round (value.getFloatValue() / 96.0f * 4.0f) / 4.0f;
        return factor >= 1.0f && factor <= largest ? std::optional<float> (factor) : std::nullopt;
    }

    return {};
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // The database that xrdb and the desktop keep on the root window.
    juce::String readXResources()
    {
        auto* const display = juce::XWindowSystem::getInstance()->getDisplay();

        if (display == nullptr)
            return {};

        // Declared before the property, so that the lock is still held when the property frees its
        // data.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto root = juce::X11Symbols::getInstance()->xRootWindow (display, 0);
        const juce::XWindowSystemUtilities::GetXProperty
            property (display, root, XA_RESOURCE_MANAGER, 0, 1 << 16, false, XA_STRING);

        if (!property.success || property.actualFormat != 8)
            return {};

        return juce::String::fromUTF8 (reinterpret_cast<const char*> (property.data),
                                       (int) property.numItems);
    }
} // namespace

float EditorScale::ofDesktop()
{
    if (const auto gdk = fromGdkScale (std::getenv ("GDK_SCALE")))
        return *gdk;

    return fromXResources (readXResources()).value_or (1.0f);
}
#else
float EditorScale::ofDesktop() { return 1.0f; }
#endif
