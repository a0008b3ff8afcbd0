/*
 * Stresses plug-in instances from several threads at once. In the first test four threads create,
 * check, change and close instances of their own; in the second, one thread processes audio on a
 * shared instance while another restores states, suspends and resumes it. The lambdas only count
 * failures in atomics, and the test body checks the totals after runTogether returns.
 */
#include "TestHost.h"
#include "tests/RunTogether.h"
#include "tests/StateBlobBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <vector>

namespace
{
    using namespace vst;

    // All four coefficients differ from the default state's, so a restore that is lost or half
    // done matches neither constant.
    const auto swapState = StateBlobBytes::of (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)");
    const auto defaultState = StateBlobBytes::of (R"(<BrindleState M11="1" M12="0" M21="0" M22="1"/>)");

    TEST (VstBindingThreads, FourThreadsCreateAndCloseInstancesAtOnce)
    {
        constexpr int rounds = 40;
        std::atomic<int> failures{ 0 };
        const auto createAndClose = [&]
        {
            for (int round = 0; round < rounds; ++round)
            {
                const auto instance = TestHost::createInstance();

                if (instance == nullptr || instance->getChunk() != defaultState)
                {
                    // A round that fails here skips the second check and so counts once: failures
                    // can reach 4 x 40 = 160 at most.
                    ++failures;
                    continue;
                }

                instance->setChunk (swapState);
                failures += instance->getChunk() == swapState ? 0 : 1;
            }
        };

        runTogether ({ createAndClose, createAndClose, createAndClose, createAndClose });
        EXPECT_EQ (failures, 0);

        // The last close shut JUCE down; the next instance starts it again.
        const auto after = TestHost::createInstance();
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after->getChunk(), defaultState);
    }

    /** Whether a processed sample is one that the identity, the swap or a mixture of their
        coefficients gives: the state's four coefficients change one at a time.
    */
    bool isAMixOf (float out, float l, float r)
    {
        // With coefficients of 0 or 1 an output is l, r, 0 or l + r: for l = 0.5 and r = -0.25
        // that allows 0.5, -0.25, 0 and 0.25.
        return out == l || out == r || out == 0.0f || out == (float) ((double) l + (double) r);
    }

    TEST (VstBindingThreads, ProcessingGoesOnWhileTheStateChangesAndTheHostResumesAndSuspends)
    {
        constexpr int frames = 64, minimumBlocks = 1000, stateChanges = 300;
        const auto instance = TestHost::createInstance();
        instance->resume (48000.0, frames);
        std::atomic<bool> changesDone{ false };
        std::atomic<int> badSamples{ 0 };

        const auto process = [&]
        {
            std::vector<float> left (frames), right (frames), outL (frames), outR (frames);
            std::array<float*, 2> inputs{ left.data(), right.data() };
            std::array<float*, 2> outputs{ outL.data(), outR.data() };

            // Goes on past 1000 blocks until the other lambda is done, so the later state changes
            // meet running audio too.
            for (int block = 0; block < minimumBlocks || !changesDone; ++block)
            {
                for (size_t i = 0; i < (size_t) frames; ++i)
                {
                    left[i] = 0.5f + (float) i;
                    // Left is a multiple of 0.5 while right ends in .25, so the two never match or
                    // cancel to zero.
                    right[i] = -0.25f - (float) (block % 100);
                }

                instance->processReplacing (inputs.data(), outputs.data(), frames);

                for (size_t i = 0; i < (size_t) frames; ++i)
                    if (!isAMixOf (outL[i], left[i], right[i]) || !isAMixOf (outR[i], left[i], right[i]))
                        ++badSamples;
            }
        };

        const auto changeStateResumeAndSuspend = [&]
        {
            for (int change = 0; change < stateChanges; ++change)
            {
                instance->setChunk (change % 2 == 0 ? swapState : defaultState);
                instance->getChunk();
                instance->suspend();
                instance->resume (44100.0 + change, frames);
            }

            // Set after the last change, as the processing loop does not end before it.
            changesDone = true;
        };

        runTogether ({ process, changeStateResumeAndSuspend });

        EXPECT_EQ (badSamples, 0);
        // The last change is number 299, which is odd and so restored the default state.
        EXPECT_EQ (instance->getChunk(), defaultState);
    }
} // namespace
