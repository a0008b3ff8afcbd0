#include "Base64StateText.h"

#include "StateFormat.h"

#include <string_view>

namespace
{
    // JUCE's alphabet, in which '.' stands for 0.
    constexpr std::string_view digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    /** The byte count before the dot: decimal digits only, no leading zero, within the limit. */
    std::optional<size_t> parseCount (std::string_view text)
    {
        if (text.empty() || (text.size() > 1 && text[0] == '0'))
            return {};

        size_t count = 0;

        for (const auto c : text)
        {
            if (c < '0' || c > '9')
                return {};

            count = count * 10 + (size_t) (c - '0');

            // Checked every digit, so the count never overflows.
            if (count > StateFormat::maxDocumentSize)
                return {};
        }

        return count;
    }
} // namespace

juce::String Base64StateText::encode (const juce::MemoryBlock& blob) { return blob.toBase64Encoding(); }

std::optional<juce::MemoryBlock> Base64StateText::decode (const char* text, size_t size)
{
    if (text == nullptr)
        return {};

    std::string_view view (text, size);

    if (!view.empty() && view.back() == '\0')
        view.remove_suffix (1);

    const auto dot = view.find ('.');

    if (dot == std::string_view::npos)
        return {};

    const auto count = parseCount (view.substr (0, dot));
    const auto encoded = view.substr (dot + 1);

    if (!count || encoded.size() != (*count * 8 + 5) / 6
        || encoded.find_first_not_of (digits) != std::string_view::npos)
        return {};

    // The text is now exactly one encoding of a bounded count, so JUCE's own reader may have it.
    juce::MemoryBlock blob;

    if (!blob.fromBase64Encoding (juce::String (text, dot + 1 + encoded.size())))
        return {};

    return blob;
}
