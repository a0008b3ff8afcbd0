#include "AllocationCounter.h"
#include "BufferLayouts.h"
#include "hosts/Vst3TestHost.h"
#include "tests/Vst3Bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    constexpr int frames = 64;

    // A host's audio thread calls process with buffers it made before; every allocation the
    // plug-in makes there can wait on a lock inside the allocator.
    TEST (Vst3Processing, AllocatesNothingWhileProcessingBlocks)
    {
        Vst3TestHost host (Vst3Bundle::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_TRUE (host.setState (Vst3Bundle::blobOf ({ "0", "1", "1", "0" }))) << host.getError();

        Vst3TestHost::Channels input{ std::vector<float> (frames, 0.25f),
                                      std::vector<float> (frames, -0.5f) };
        Vst3TestHost::Channels output{ std::vector<float> (frames), std::vector<float> (frames) };
        const float* inputs[] = { input[0].data(), input[1].data() };
        float* outputs[] = { output[0].data(), output[1].data() };
        bool started = false;
        size_t whileStarting = 0, whileProcessing = 0;

        {
            const AllocationCounter counter;
            started = host.startProcessing (frames);
            whileStarting = counter.count();
        }

        ASSERT_TRUE (started) << host.getError();
        // The wrapper makes its buffers here, so the counter sees what the bundle allocates.
        EXPECT_GT (whileStarting, 0u);

        for (int block = 0; block < 100; ++block)
        {
            const AllocationCounter counter;
            const auto processed = host.processBlock (inputs, outputs, frames);
            whileProcessing += counter.count();
            ASSERT_TRUE (processed);
        }

        host.stopProcessing();
        EXPECT_EQ (whileProcessing, 0u);
        EXPECT_EQ (output[0], input[1]) << "the swap state's left output is the right input";
        EXPECT_EQ (output[1], input[0]);
    }

    // The wrapper runs a block on the host's outputs only where no output shares samples with
    // another channel; every other layout takes its copying path. Both give the formula.
    TEST (Vst3Processing, EveryBufferLayoutGivesTheFormula)
    {
        using namespace BufferLayouts;
        Vst3TestHost host (Vst3Bundle::path());
        ASSERT_TRUE (host.isLoaded()) << host.getError();

        for (const auto& matrix : matrices)
        {
            ASSERT_TRUE (host.setState (matrix.state())) << host.getError();
            ASSERT_TRUE (host.startProcessing (BufferLayouts::frames)) << host.getError();

            for (const auto& layout : layouts)
                expectFormulaThrough (
                    layout,
                    matrix,
                    [&] (float** inputs, float** outputs)
                    { ASSERT_TRUE (host.processBlock (inputs, outputs, BufferLayouts::frames)); });

            host.stopProcessing();
        }
    }
} // namespace
