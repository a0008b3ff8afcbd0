#include "state/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Any text over the characters of decimal numbers, as a user types it: NumberText must read what
// C's strtod reads (no hexadecimal, infinity or nan can be spelled with these characters).
// A byte 'r' repeats the digit before it many times, so that very long numbers come up.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const char alphabet[] = "0123456789.eE+- \t";
    std::string text;

    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 'r' && !text.empty())
            text.append (20000, text.back());
        else
            text += alphabet[data[i] % (sizeof (alphabet) - 1)];
    }

    const auto read = NumberText::fromText (juce::String (text));
    const auto expected = std::strtod (text.c_str(), nullptr);

    if (std::memcmp (&read, &expected, sizeof (double)) != 0)
        std::abort();

    return 0;
}
