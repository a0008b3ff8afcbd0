#include "toolkit/StateFileManager.h"

#include <cstdint>
#include <cstdlib>

namespace
{
    struct PresetReader : StateFileManager
    {
        using StateFileManager::readPresetFile;
    };

    // What JUCE writes of an element and what it reads back: JUCE's writer keeps a CR in text
    // as it is, which reading turns into LF, so the text is only stable from the second round on.
    std::unique_ptr<juce::XmlElement> rewritten (const juce::File& file, const juce::XmlElement& element)
    {
        if (!file.replaceWithText (element.toString(), false, false, "\r\n"))
            std::abort();

        auto again = PresetReader::readPresetFile (file);

        if (again == nullptr)
            std::abort();

        return again;
    }
} // namespace

// Any bytes as a preset file, read as the preset bar reads one. Whatever was read must read
// again from what JUCE writes of it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::TemporaryFile temporary (".xml");
    const auto& file = temporary.getFile();

    if (!file.replaceWithData (data, size))
        std::abort();

    const auto root = PresetReader::readPresetFile (file);

    if (root == nullptr)
        return 0;

    const auto once = rewritten (file, *root);

    if (rewritten (file, *once)->toString() != once->toString())
        std::abort();

    return 0;
}
