/*
 * Checks when the binding prepares and releases the processor while a host sets rates and block
 * sizes, suspends, resumes and sends blocks. An Instance hands the binding a factory for a
 * RecordingProcessor, which notes its calls in static members. The tests send opcodes through the
 * effect's dispatcher and audio through processReplacing, then compare the notes, the output and
 * the saved state. The factory empties the notes, so they must be read before another instance is
 * made.
 */
#include "core/BrindleAudioProcessor.h"
#include "formats/vst2/VstBinding.h"

#include "hosts/VersionOnlyHost.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** The plug-in's processor, remembering what the binding asked of it. */
    struct RecordingProcessor : public BrindleAudioProcessor
    {
        void prepareToPlay (double rate, int size) override
        {
            prepared.emplace_back (rate, size);
            BrindleAudioProcessor::prepareToPlay (rate, size);
        }

        void releaseResources() override
        {
            ++released;
            BrindleAudioProcessor::releaseResources();
        }

        // Static because the binding makes the processor through a plain function and the tests
        // hold no pointer to it. Two processors alive at once would mix their records.
        static inline std::vector<std::pair<double, int>> prepared;
        static inline int released = 0;
    };

    std::unique_ptr<BrindleAudioProcessor> makeRecordingProcessor()
    {
        RecordingProcessor::prepared.clear();
        RecordingProcessor::released = 0;
        return std::make_unique<RecordingProcessor>();
    }

    /** An instance made in this process, so that the processor can be watched. */
    struct Instance
    {
        Instance()
            : effect (*VstBinding::createInstance (VersionOnlyHost::callback, makeRecordingProcessor))
        {
        }

        // Closing in the destructor also covers a test that a failed ASSERT ends early. Nothing
        // may use effect after this.
        ~Instance() { dispatch (vst::effClose); }

        intptr_t dispatch (int32_t opcode, intptr_t value = 0, float opt = 0.0f, void* ptr = nullptr)
        {
            return effect.dispatcher (&effect, opcode, 0, value, ptr, opt);
        }

        /** One block of the inputs, in place; the outputs. */
        std::pair<std::vector<float>, std::vector<float>> process (std::vector<float> left,
                                                                   std::vector<float> right)
        {
            // The same pointers serve as inputs and outputs, so the by-value vectors are
            // overwritten while the caller's own data stays as it was.
            float* channels[] = { left.data(), right.data() };
            effect.processReplacing (&effect, channels, channels, (int32_t) left.size());
            return { left, right };
        }

        void process (int frames)
        {
            process (std::vector<float> ((size_t) frames), std::vector<float> ((size_t) frames));
        }

        vst::AEffect& effect;
    };

    using Preparations = std::vector<std::pair<double, int>>;

    /** One request from the host: a rate, a block size, effMainsChanged or a block of frames. */
    struct Step
    {
        enum Kind
        {
            rate,
            blockSize,
            mains,
            block
        } kind;
        // Holds whatever the kind needs and is cast when sent: a sample rate, a block size, 1 or 0
        // for effMainsChanged, or a frame count.
        double value;
    };

    // Each row runs on a fresh instance and lists the exact prepareToPlay calls expected, in
    // order. In the second row, 48000 and 256 reach the processor at the first effMainsChanged 1.
    // Suspending adds the one release, the rate of 0 becomes 44100 at the next resume, and neither
    // -96000 nor the last block adds a call, because the instance is already running.
    TEST (VstBindingResume, PreparesTheProcessorWithWhatTheHostSet)
    {
        const struct
        {
            const char* name;
            std::vector<Step> steps;
            Preparations prepared;
            int released;
        } table[] = {
            { "the first block resumes with the defaults",
              { { Step::block, 16 }, { Step::block, 16 } },
              { { 44100.0, 1024 } },
              0 },
            { "resume takes what the host set and replaces a bad rate",
              { { Step::rate, 48000 },
                { Step::blockSize, 256 },
                { Step::mains, 1 },
                { Step::mains, 0 },
                { Step::rate, 0 },
                { Step::mains, 1 },
                { Step::rate, -96000 },
                { Step::block, 8 } },
              { { 48000.0, 256 }, { 44100.0, 256 } },
              1 },
            { "block sizes below one are ignored",
              { { Step::blockSize, 256 },
                { Step::blockSize, 0 },
                { Step::blockSize, -64 },
                { Step::mains, 1 } },
              { { 44100.0, 256 } },
              0 },
            { "a suspended instance resumes on its next block",
              { { Step::rate, 0 }, { Step::mains, 1 }, { Step::mains, 0 }, { Step::block, 8 } },
              { { 44100.0, 1024 }, { 44100.0, 1024 } },
              1 },
        };

        for (const auto& row : table)
        {
            Instance instance;

            for (const auto& step : row.steps)
            {
                switch (step.kind)
                {
                    case Step::rate:
                        instance.dispatch (vst::effSetSampleRate, 0, (float) step.value);
                        break;
                    case Step::blockSize:
                        instance.dispatch (vst::effSetBlockSize, (intptr_t) step.value);
                        break;
                    case Step::mains:
                        instance.dispatch (vst::effMainsChanged, (intptr_t) step.value);
                        break;
                    case Step::block:
                        instance.process ((int) step.value);
                        break;
                }
            }

            // Read while the instance is still open, so anything that closing it does stays out of
            // the counts.
            EXPECT_EQ (RecordingProcessor::prepared, row.prepared) << row.name;
            EXPECT_EQ (RecordingProcessor::released, row.released) << row.name;
        }
    }

    TEST (VstBindingResume, TheMatrixOutlivesSuspendAndResume)
    {
        // Dyadic coefficients and samples: every product and sum is exact, in any precision.
        const auto state = StateBlobBytes::of (R"(<BrindleState M11="0.5" M12="-2" M21="0.25" M22="4"/>)");
        const double m11 = 0.5, m12 = -2.0, m21 = 0.25, m22 = 4.0;
        const std::vector<float> left{ 1.0f, -0.5f, 0.25f }, right{ 0.125f, 2.0f, -1.0f };
        auto mixed = std::make_pair (left, right);

        // At index 0 the first channel is 0.5 * 1 - 2 * 0.125 = 0.25 and the second is 0.25 * 1 +
        // 4 * 0.125 = 0.75. Both are computed from left and right, so overwriting mixed.first
        // cannot leak into mixed.second.
        for (size_t i = 0; i < left.size(); ++i)
        {
            mixed.first[i] = (float) (m11 * left[i] + m12 * right[i]);
            mixed.second[i] = (float) (m21 * left[i] + m22 * right[i]);
        }

        Instance instance;
        // Set before the first resume, so the matrix has to last through three preparations and
        // two releases.
        instance.dispatch (vst::effSetChunk,
                           (intptr_t) state.size(),
                           0.0f,
                           const_cast<unsigned char*> (state.data()));
        instance.dispatch (vst::effSetSampleRate, 0, 48000.0f);
        instance.dispatch (vst::effSetBlockSize, 256);
        instance.dispatch (vst::effMainsChanged, 1);
        ASSERT_EQ (instance.process (left, right), mixed) << "before suspending";

        // A host resumes with effMainsChanged, or a block resumes a suspended instance.
        instance.dispatch (vst::effMainsChanged, 0);
        instance.dispatch (vst::effSetSampleRate, 0, 96000.0f);
        instance.dispatch (vst::effSetBlockSize, 64);
        instance.dispatch (vst::effMainsChanged, 1);
        EXPECT_EQ (instance.process (left, right), mixed) << "resumed by the host";

        instance.dispatch (vst::effMainsChanged, 0);
        EXPECT_EQ (instance.process (left, right), mixed) << "resumed by a block";

        EXPECT_EQ (RecordingProcessor::released, 2);
        ASSERT_EQ (RecordingProcessor::prepared.size(), 3u) << "every resume reached the processor";

        void* chunk = nullptr;
        const auto size = instance.dispatch (vst::effGetChunk, 0, 0.0f, &chunk);
        EXPECT_EQ (StateBlobBytes::Bytes ((unsigned char*) chunk, (unsigned char*) chunk + size), state);
    }

    // Needs a process in which a JUCE MessageManager already exists. The lookup does not create
    // one, so the first check fails if nothing has started it.
    TEST (VstBindingServices, LeavesGuiServicesItDidNotStartRunning)
    {
        auto* const messageManager = juce::MessageManager::getInstanceWithoutCreating();
        ASSERT_NE (messageManager, nullptr);

        {
            // The inner scope closes the instance before the second lookup, which would no longer
            // find the same manager if closing had deleted it.
            Instance instance;
        }

        EXPECT_EQ (juce::MessageManager::getInstanceWithoutCreating(), messageManager);
    }
} // namespace
