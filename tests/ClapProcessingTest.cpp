/*
 * Feeds audio blocks to the built plug-in through a test host and checks the samples and status
 * that come back. The fixture gives each test an instance holding the swap state, where left and
 * right trade places, so an untouched or merely copied block cannot pass for a processed one.
 * Tests activate the instance with a sample rate and largest block, then process; one of them also
 * processes outside that span. Besides the audio formula, they cover malformed buffer sets, block
 * sizes at both limits and allocations during processing.
 */
#include "AllocationCounter.h"
#include "BufferLayouts.h"
#include "hosts/ClapTestHost.h"
#include "tests/ClapPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // The first matrix is the swap. It is kept at file scope so that the fixture can load it for
    // each test.
    const auto swapState = BufferLayouts::matrices[0].state();

    /** A stereo block of distinct samples, and its two channels' pointers. */
    struct StereoBlock
    {
        // Samples grow with the index and the channels have opposite signs, so a shifted or
        // exchanged sample is noticed. With scale 1, left runs 0.25, 0.5, 0.75 and right runs
        // -0.5, -1.0, -1.5. No sample is zero for a non-zero scale, so silence stands out too.
        explicit StereoBlock (size_t frames, float scale = 1.0f)
            : left (frames)
            , right (frames)
        {
            for (size_t i = 0; i < frames; ++i)
            {
                left[i] = scale * 0.25f * (float) (i + 1);
                right[i] = scale * -0.5f * (float) (i + 1);
            }
        }

        // A copy's channels still point at the original's samples, so a copy serves for comparing only.
        std::vector<float> left, right;
        // Members are initialised in declaration order, so this must stay below left and right.
        // Resizing either vector later could leave these pointers dangling.
        std::array<float*, 2> channels{ left.data(), right.data() };
    };

    class ClapProcessing : public ::testing::Test
    {
    protected:
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // host without checking it again. Activation is left to them, as they need different block
        // sizes and one needs an inactive instance.
        void SetUp() override
        {
            ASSERT_TRUE (host.isLoaded()) << host.getError();
            ASSERT_TRUE (host.loadState (swapState));
        }

        ClapTestHost host{ ClapPlugin::path() };
    };

    // The plug-in's ports may share their buffers in place, and a host may pass any aliasing.
    TEST_F (ClapProcessing, EveryBufferLayoutGivesTheFormula)
    {
        using namespace BufferLayouts;
        ASSERT_TRUE (host.activate (44100.0, frames));
        ASSERT_TRUE (host.startProcessing());

        for (const auto& matrix : matrices)
        {
            // The state is replaced while the instance stays active and processing, so the new
            // matrix must be in force by the next block, without a restart.
            ASSERT_TRUE (host.loadState (matrix.state()));

            // The layout helper arranges the buffers and checks the formula, while the lambda only
            // runs the plug-in. A failed ASSERT inside the lambda returns from the lambda alone,
            // not from the test.
            for (const auto& layout : layouts)
                expectFormulaThrough (
                    layout,
                    matrix,
                    [&] (float** inputs, float** outputs)
                    { ASSERT_EQ (host.processStereo (inputs, outputs, frames), CLAP_PROCESS_CONTINUE); });
        }
    }

    // Blocks in any shape but one stereo input and one stereo output: silence wherever an output
    // channel is, the inputs untouched, and nothing read or written outside what the host gave.
    TEST_F (ClapProcessing, BuffersOfAnotherShapeGiveSilenceInEveryOutput)
    {
        constexpr uint32_t frames = 8;
        ASSERT_TRUE (host.activate (48000.0, 64));
        ASSERT_TRUE (host.startProcessing());

        // Each value names the one departure from a normal stereo call that a table row makes;
        // everything else in the call stays valid.
        enum class Change
        {
            noInputs,
            noOutputs,
            twoInputs,
            twoOutputs,
            monoInput,
            threeOutputChannels,
            noInputData32,
            noOutputData32,
            noLeftInput,
            noRightInput,
            noRightOutput,
        };

        const struct
        {
            const char* what;
            Change change;
        } table[] = {
            { "no input buffer", Change::noInputs },
            { "no output buffer", Change::noOutputs },
            { "two input buffers", Change::twoInputs },
            { "two output buffers", Change::twoOutputs },
            { "a mono input", Change::monoInput },
            { "an output of three channels", Change::threeOutputChannels },
            { "no 32-bit input channels", Change::noInputData32 },
            { "no 32-bit output channels", Change::noOutputData32 },
            { "no left input", Change::noLeftInput },
            { "no right input", Change::noRightInput },
            { "no right output", Change::noRightOutput },
        };

        for (const auto& row : table)
        {
            SCOPED_TRACE (row.what);
            // The blocks are rebuilt for each row, so samples silenced in one row cannot hide a
            // failure in the next.
            StereoBlock input (frames), extraInput (frames, 2.0f);
            const auto original = input;
            // Each output channel starts as samples that are not silence.
            StereoBlock output (frames, 3.0f), extraOutput (frames, 4.0f);
            std::vector<float> thirdChannel (frames, 5.0f);
            // The channel pointers are copied into local arrays so that a row can null one of them
            // while the StereoBlock's samples stay reachable for the checks.
            std::array<float*, 2> inputChannels = input.channels;
            // The third pointer is there in every row, but the channel count below is 2 except in
            // the three-channel row. A plug-in that goes past the count would therefore change
            // real samples, which the last check sees.
            std::array<float*, 3> outputChannels{ output.left.data(),
                                                  output.right.data(),
                                                  thirdChannel.data() };

            // The fields are the 32-bit channels, the 64-bit channels, the channel count, the
            // latency and the constant mask. Both arrays hold two buffers, though normally the
            // plug-in is told of one.
            clap_audio_buffer inputs[2]{ { inputChannels.data(), nullptr, 2, 0, 0 },
                                         { extraInput.channels.data(), nullptr, 2, 0, 0 } };
            clap_audio_buffer outputs[2]{ { outputChannels.data(), nullptr, 2, 0, 0 },
                                          { extraOutput.channels.data(), nullptr, 2, 0, 0 } };
            uint32_t numInputs = 1, numOutputs = 1;
            // The default expectation is that both main output channels become silent. Rows that
            // only spoil the input keep it; rows that change the output adjust the two lists.
            std::vector<std::vector<float>*> silenced{ &output.left, &output.right };
            std::vector<const std::vector<float>*> untouched;

            switch (row.change)
            {
                case Change::noInputs:
                    numInputs = 0;
                    break;
                // With no output buffer passed there is nowhere to write silence, so the samples
                // must keep their starting values.
                case Change::noOutputs:
                    numOutputs = 0;
                    untouched = { &output.left, &output.right };
                    silenced.clear();
                    break;
                case Change::twoInputs:
                    numInputs = 2;
                    break;
                case Change::twoOutputs:
                    numOutputs = 2;
                    silenced.push_back (&extraOutput.left);
                    silenced.push_back (&extraOutput.right);
                    break;
                case Change::monoInput:
                    inputs[0].channel_count = 1;
                    break;
                case Change::threeOutputChannels:
                    outputs[0].channel_count = 3;
                    silenced.push_back (&thirdChannel);
                    break;
                case Change::noInputData32:
                    inputs[0].data32 = nullptr;
                    break;
                // The channel count still says 2, but there is no pointer array to reach the
                // channels through, so nothing may be written.
                case Change::noOutputData32:
                    outputs[0].data32 = nullptr;
                    untouched = { &output.left, &output.right };
                    silenced.clear();
                    break;
                case Change::noLeftInput:
                    inputChannels[0] = nullptr;
                    break;
                case Change::noRightInput:
                    inputChannels[1] = nullptr;
                    break;
                // One missing channel does not excuse the other: left must still be silenced,
                // while right, whose pointer was withheld, keeps its samples.
                case Change::noRightOutput:
                    outputChannels[1] = nullptr;
                    untouched = { &output.right };
                    silenced = { &output.left };
                    break;
            }

            // Taken before the call, as the reference for the untouched channels.
            const auto before = output;
            // A malformed buffer set is not an error to the plug-in: it still answers CONTINUE, so
            // the result shows in the samples rather than in the status.
            EXPECT_EQ (host.process (inputs, numInputs, outputs, numOutputs, frames), CLAP_PROCESS_CONTINUE);
            EXPECT_EQ (input.left, original.left);
            EXPECT_EQ (input.right, original.right);

            for (const auto* const channel : silenced)
                EXPECT_EQ (*channel, std::vector<float> (frames, 0.0f));

            // The untouched list holds pointers to the main output's two channels and nothing
            // else, so comparing the address is enough to pick the matching reference.
            for (const auto* const channel : untouched)
                EXPECT_EQ (*channel, channel == &output.left ? before.left : before.right);

            // The second output buffer sits in the array even when the count passed is 1, so its
            // samples reveal a write beyond that count.
            if (row.change != Change::twoOutputs)
            {
                EXPECT_EQ (extraOutput.left, StereoBlock (frames, 4.0f).left) << "past the buffers given";
            }

            if (row.change != Change::threeOutputChannels)
            {
                EXPECT_EQ (thirdChannel, std::vector<float> (frames, 5.0f)) << "past the channels given";
            }
        }
    }

    // The two ends of the allowed range: 0 frames must succeed without touching the output, and
    // 512 is exactly the maximum given to activate. The output starts at scale 3, so it differs
    // from both the input and silence.
    TEST_F (ClapProcessing, ZeroFramesAndTheLargestBlock)
    {
        ASSERT_TRUE (host.activate (44100.0, 512));
        ASSERT_TRUE (host.startProcessing());
        StereoBlock input (512), output (512, 3.0f);
        const auto before = output;

        EXPECT_EQ (host.processStereo (input.channels.data(), output.channels.data(), 0),
                   CLAP_PROCESS_CONTINUE);
        EXPECT_EQ (output.left, before.left);
        EXPECT_EQ (output.right, before.right);

        EXPECT_EQ (host.processStereo (input.channels.data(), output.channels.data(), 512),
                   CLAP_PROCESS_CONTINUE);
        EXPECT_EQ (output.left, input.right) << "the swap state's left output is the right input";
        EXPECT_EQ (output.right, input.left);
    }

    // The counter stands in for glibc's allocator.
#if defined(__GLIBC__)
    // A host's audio thread calls process with buffers it made before; every allocation the
    // plug-in makes there can wait on a lock inside the allocator.
    TEST_F (ClapProcessing, AllocatesNothingWhileProcessingBlocks)
    {
        constexpr uint32_t frames = 64;
        ASSERT_TRUE (host.activate (44100.0, frames));
        ASSERT_TRUE (host.startProcessing());
        StereoBlock input (frames), output (frames);
        const float* inputs[] = { input.left.data(), input.right.data() };
        // The CLAP buffer type has non-const channel pointers for inputs as well, hence the cast.
        clap_audio_buffer inBuffer{ const_cast<float**> (inputs), nullptr, 2, 0, 0 };
        clap_audio_buffer outBuffer{ output.channels.data(), nullptr, 2, 0, 0 };
        size_t whileProcessing = 0;

        for (int block = 0; block < 100; ++block)
        {
            // A new counter for each block keeps the measured stretch down to the process call.
            // The count is read before the assertion, so that whatever the test framework
            // allocates stays out of the sum.
            const AllocationCounter counter;
            const auto status = host.process (&inBuffer, 1, &outBuffer, 1, frames);
            whileProcessing += counter.count();
            ASSERT_EQ (status, CLAP_PROCESS_CONTINUE);
        }

        EXPECT_EQ (whileProcessing, 0u);
        EXPECT_EQ (output.left, input.right) << "the blocks were processed";

        // The counter must see what the plug-in allocates: its state save makes the blob, here
        // into a stream of the test's that allocates nothing itself.
        const auto* const state = host.getExtension<clap_plugin_state> (CLAP_EXT_STATE);
        ASSERT_NE (state, nullptr);
        // The stream callback must be a lambda without captures to convert to a C function
        // pointer, so the buffer and its fill level are static rather than local.
        static std::array<unsigned char, 256> sink;
        static size_t sinkSize = 0;
        // Static values outlive the test, so a repeated run in the same process has to start from
        // an empty sink again.
        sinkSize = 0;
        const clap_ostream stream{ nullptr,
                                   [] (const clap_ostream*, const void* buffer, uint64_t size) -> int64_t
                                   {
                                       // The copy is clamped to the space left. If 200 bytes are
                                       // in and 100 more arrive, 56 are taken and 56 is returned;
                                       // a full sink takes 0. This keeps the copy inside the
                                       // 256-byte array.
                                       const auto count = std::min<uint64_t> (size, sink.size() - sinkSize);
                                       std::memcpy (sink.data() + sinkSize, buffer, count);
                                       sinkSize += count;
                                       return (int64_t) count;
                                   } };
        // Opened after the extension lookup and the stream are done, so the count covers the save.
        // A count of zero here would mean that the zero above proves nothing.
        const AllocationCounter counter;
        ASSERT_TRUE (state->save (host.getPlugin(), &stream));
        EXPECT_GT (counter.count(), 0u);
    }
#endif

    // A host may process before it activates the instance, or after it deactivated it.
    TEST_F (ClapProcessing, AnInactiveInstanceAnswersAnErrorAndWritesNothing)
    {
        // Built with the same size and scale as the output blocks, so it holds the samples they
        // must still have if nothing was written.
        const StereoBlock notSilence (16, 3.0f);
        StereoBlock input (16), beforeActivate (16, 3.0f), active (16, 3.0f), afterDeactivate (16, 3.0f);

        // SetUp loaded a state but did not activate, so this is the instance before its first
        // activation.
        EXPECT_EQ (host.processStereo (input.channels.data(), beforeActivate.channels.data(), 16),
                   CLAP_PROCESS_ERROR);
        ASSERT_TRUE (host.activate (44100.0, 16));
        EXPECT_EQ (host.processStereo (input.channels.data(), active.channels.data(), 16),
                   CLAP_PROCESS_CONTINUE);
        // This block shows that the same call works in between, so the errors on either side come
        // from the instance being inactive and not from the buffers.
        EXPECT_EQ (active.left, input.right) << "once activated";
        host.deactivate();
        EXPECT_EQ (host.processStereo (input.channels.data(), afterDeactivate.channels.data(), 16),
                   CLAP_PROCESS_ERROR);

        // The blocks are checked after both refused calls. Silence would fail here as well: an
        // error must leave the host's output as it was, unlike the malformed buffers, which are
        // silenced.
        for (const auto* const block : { &beforeActivate, &afterDeactivate })
        {
            EXPECT_EQ (block->left, notSilence.left);
            EXPECT_EQ (block->right, notSilence.right);
        }

        const auto* const plugin = host.getPlugin();
        // The raw function pointer is called to pass a null process structure, then a null plug-in
        // as well. Both must give the error status instead of a crash.
        EXPECT_EQ (plugin->process (plugin, nullptr), CLAP_PROCESS_ERROR);
        EXPECT_EQ (plugin->process (nullptr, nullptr), CLAP_PROCESS_ERROR);
    }
} // namespace
