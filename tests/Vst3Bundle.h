#pragma once

#include "tests/StateBlobBytes.h"

#include <cstdlib>
#include <string>

/** The build's Brindle.vst3 and the coefficients in the states it takes and gives, read apart
    from the plug-in's own code. */
namespace Vst3Bundle
{
    using StateBlobBytes::Bytes;
    using StateBlobBytes::Coefficients;
    using StateBlobBytes::coefficientsOf;

    /** BRINDLE_TEST_VST3_BUNDLE names another build's bundle to run the tests against. */
    inline std::string path()
    {
        const auto* const other = std::getenv ("BRINDLE_TEST_VST3_BUNDLE");
        return other != nullptr ? other : BRINDLE_VST3_BUNDLE;
    }

    inline Bytes blobOf (const Coefficients& c)
    {
        return StateBlobBytes::of ("<BrindleState M11=\"" + c[0] + "\" M12=\"" + c[1] + "\" M21=\"" + c[2]
                                   + "\" M22=\"" + c[3] + "\"/>");
    }
} // namespace Vst3Bundle
