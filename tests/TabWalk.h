#pragma once

#include "tests/StateBlobBytes.h"

#include <array>
#include <cstddef>

/** Tab and Shift+Tab through the editor's four fields with real keys, each field's typed text
    committed as the focus leaves it; the same walk for every format.
*/
namespace TabWalk
{
    struct Step
    {
        // The field typed into, as an index of RealInput::fields, which are in Tab order.
        size_t field;
        const char* typed;
        const char* key;
        StateBlobBytes::Coefficients expected;
    };

    /** From a click on m11: four Tabs go round to m11 again; Shift+Tab from there goes back to m22. */
    inline const std::array<Step, 6> steps{ { { 0, "2", "Tab", { "2", "0", "0", "1" } },
                                              { 1, "3", "Tab", { "2", "3", "0", "1" } },
                                              { 2, "4", "Tab", { "2", "3", "4", "1" } },
                                              { 3, "5", "Tab", { "2", "3", "4", "5" } },
                                              { 0, "6", "shift+Tab", { "6", "3", "4", "5" } },
                                              { 3, "7", "Return", { "6", "3", "4", "7" } } } };
} // namespace TabWalk
