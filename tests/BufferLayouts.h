#pragma once

#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** The buffer layouts a host may pass for one block of stereo audio, and the matrices to run
    through them, checked against the formula.
*/
namespace BufferLayouts
{
    /** Where a block's four channels start in one stretch of memory, in frames, so that the host's
        pointers can be shared, crossed or overlapping as a host may pass them.
    */
    struct Layout
    {
        const char* name;
        int in0, in1, out0, out1;
    };

    struct Matrix
    {
        const char* name;
        double m11, m12, m21, m22;

        StateBlobBytes::Bytes state() const
        {
            const auto text = [] (double v) { return "\"" + std::to_string (v) + "\""; };
            return StateBlobBytes::of ("<BrindleState M11=" + text (m11) + " M12=" + text (m12)
                                       + " M21=" + text (m21) + " M22=" + text (m22) + "/>");
        }
    };

    constexpr int frames = 16;

    // Offsets of a few frames make the partly overlapping rows; in each, the outputs move the same
    // way relative to the inputs they overlap.
    inline const Layout layouts[] = {
        { "separate", 0, 16, 32, 48 },
        { "in place", 0, 16, 0, 16 },
        { "crossed in place", 0, 16, 16, 0 },
        { "left output on the right input", 0, 16, 16, 32 },
        { "right output on the left input", 0, 16, 32, 0 },
        { "both outputs on one buffer", 0, 16, 32, 32 },
        { "both outputs on the left input", 0, 16, 0, 0 },
        { "outputs a few frames behind", 8, 32, 5, 29 },
        { "outputs a few frames ahead", 8, 32, 11, 35 },
        { "crossed, a few frames behind", 8, 32, 27, 3 },
        { "crossed, a few frames ahead", 8, 32, 37, 13 },
    };

    inline const Matrix matrices[] = {
        { "swap", 0.0, 1.0, 1.0, 0.0 },
        { "general", 0.75, -1.25, 2.5, 0.3 },
    };

    /** The memory of one block, its inputs filled in where the layout puts them. */
    inline std::vector<float> memoryFor (const Layout& layout)
    {
        std::vector<float> memory (64);

        for (int i = 0; i < frames; ++i)
        {
            memory[(size_t) (layout.in0 + i)] = 0.125f * (float) (i + 1) + 0.01f;
            memory[(size_t) (layout.in1 + i)] = -0.375f * (float) (i + 1) + 0.02f;
        }

        return memory;
    }

    /** The outputs against the formula, computed in double from the inputs as they were before. */
    inline void expectFormula (const std::vector<float>& before,
                               const std::vector<float>& after,
                               const Layout& layout,
                               const Matrix& matrix)
    {
        for (int i = 0; i < frames; ++i)
        {
            const double l = before[(size_t) (layout.in0 + i)];
            const double r = before[(size_t) (layout.in1 + i)];
            const auto left = (float) (matrix.m11 * l + matrix.m12 * r);
            const auto right = (float) (matrix.m22 * r + matrix.m21 * l);

            // Where both outputs share a buffer, the right output is written last.
            if (layout.out0 != layout.out1)
            {
                EXPECT_EQ (after[(size_t) (layout.out0 + i)], left) << "frame " << i;
            }

            EXPECT_EQ (after[(size_t) (layout.out1 + i)], right) << "frame " << i;
        }
    }

    /** One block in the layout through process (inputs, outputs), its outputs against the formula. */
    template <typename Process>
    void expectFormulaThrough (const Layout& layout, const Matrix& matrix, Process&& process)
    {
        SCOPED_TRACE (std::string (matrix.name) + ", " + layout.name);
        auto memory = memoryFor (layout);
        const auto before = memory;
        float* inputs[] = { memory.data() + layout.in0, memory.data() + layout.in1 };
        float* outputs[] = { memory.data() + layout.out0, memory.data() + layout.out1 };
        process (inputs, outputs);
        expectFormula (before, memory, layout, matrix);
    }
} // namespace BufferLayouts
