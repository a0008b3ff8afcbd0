/*
 * Runs the built LV2 plug-in inside a test host and checks its audio, its saved state, its
 * allocations while running, its use from four threads and its editor. The fixture puts the bundle
 * on the LV2 path once, before a test creates a host by the plug-in's URI. State goes in through
 * stateOf, which wraps a blob as a base64 string property, and comes out through blobOf, so it can
 * be compared byte for byte with the chunk of the VST2 build. Audio is compared for exact
 * equality, with expected samples worked out in double and rounded once to float.
 */
#include "AllocationCounter.h"
#include "TestHost.h"
#include "core/BrindleIdentity.h"
#include "hosts/Lv2TestHost.h"
#include "hosts/XHostWindow.h"
#include "tests/Lv2Audio.h"
#include "tests/Lv2Bundle.h"
#include "tests/RunTogether.h"
#include "tests/StateBlobBytes.h"
#include "tests/TempFolder.h"
#include "tests/WavFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
    const juce::String hostTool = BRINDLE_HOST_TOOL;
    const std::string pluginUri = BrindleIdentity::lv2Uri;
    // The processor's state is one string property under this key.
    const std::string stateKey = BrindleIdentity::lv2StateKey;
    constexpr uint32_t blockSize = 512;
    constexpr double sampleRate = 44100.0;

    /** The stereo test signal of the command-line host, as a user would make it. */
    juce::AudioBuffer<float> toneSignal()
    {
        // The folder object lives to the end of the function, so the samples are read into the
        // returned buffer while it still exists.
        const TempFolder temp;
        const auto file = temp.file ("tone.wav");
        juce::ChildProcess tool;
        EXPECT_TRUE (
            tool.start (juce::StringArray{ hostTool, "tone", file.getFullPathName(), "--seconds", "0.5" }));
        tool.waitForProcessToFinish (60000);
        EXPECT_EQ (tool.getExitCode(), 0u) << tool.readAllProcessOutput();
        return WavFile::read (file).audio;
    }

    Lv2TestHost::StateProperty stateOf (const StateBlobBytes::Bytes& blob)
    {
        const auto text = juce::MemoryBlock (blob.data(), blob.size()).toBase64Encoding();
        // The value's size counts the terminating zero, which getNumBytesAsUTF8 leaves out: three
        // zero bytes encode as 3.AAAA, six characters, and make a value of seven bytes.
        return { stateKey, LV2_ATOM__String, std::string (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1) };
    }

    /** The processor's state inside the saved one: JUCE's own base64 text, with its terminator. */
    StateBlobBytes::Bytes blobOf (const std::vector<Lv2TestHost::StateProperty>& state)
    {
        const auto property =
            std::find_if (state.begin(), state.end(), [] (const auto& p) { return p.key == stateKey; });

        // A wrong type counts as no state at all. The function returns a value, so it can't use a
        // fatal assertion; it records the failure and hands back an empty blob, and the caller's
        // comparison goes on with that.
        if (property == state.end() || property->type != LV2_ATOM__String)
        {
            ADD_FAILURE() << "no state string";
            return {};
        }

        juce::MemoryBlock blob;
        // c_str ends the text at its first zero byte, so the terminator stored in the value
        // doesn't reach the decoder.
        EXPECT_TRUE (blob.fromBase64Encoding (property->value.c_str()));
        const auto* bytes = static_cast<const unsigned char*> (blob.getData());
        return { bytes, bytes + blob.getSize() };
    }

    /** The VST2 chunk of Brindle.so given the blob, or its default chunk for an empty one. */
    StateBlobBytes::Bytes vst2Chunk (const StateBlobBytes::Bytes& blob)
    {
        const auto instance = TestHost::createInstance();

        // Without a chunk the new instance stays in its default state, and that is what getChunk
        // then returns.
        if (!blob.empty())
            instance->setChunk (blob);

        return instance->getChunk();
    }

    class Lv2Host : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { Lv2Bundle::putOnLv2Path(); }
    };

    TEST_F (Lv2Host, RunsTheToneThroughTheDefaultStateUnchanged)
    {
        Lv2TestHost host (pluginUri, sampleRate, blockSize);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        ASSERT_EQ (host.getNumAudioInputs(), 2u);
        ASSERT_EQ (host.getNumAudioOutputs(), 2u);

        const auto input = toneSignal();
        ASSERT_EQ (input.getNumChannels(), 2);
        const auto output = processedBy (host, input, (int) blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (c, i), input.getSample (c, i))
                    << "channel " << c << " frame " << i;
    }

    // One state text and the matrix it must give. The rows are the outputs: left out is m11 * left
    // + m12 * right, right out is m21 * left + m22 * right.
    struct StateCase
    {
        const char* text; // empty: the default state
        double m11, m12, m21, m22;
    };

    // Two hosts take part in each case. The first gets the text and its save is compared with the
    // VST2 chunk; the second gets nothing but that save, so its output shows that the saved form
    // alone carries the matrix.
    TEST_F (Lv2Host, StateIsTheVst2ChunkRoundTripsAndSetsTheMatrix)
    {
        const StateCase cases[] = {
            { "", 1.0, 0.0, 0.0, 1.0 },
            { R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)", 0.0, 1.0, 1.0, 0.0 },
            { R"(<BrindleState M11="0.5" M12="-0.25" M21="2" M22="-1"/>)", 0.5, -0.25, 2.0, -1.0 }
        };
        const auto input = toneSignal();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            // The test looks at the first character, so an empty text becomes an empty blob, which
            // skips the restore below and gives vst2Chunk its default case.
            const auto blob = *c.text == 0 ? StateBlobBytes::Bytes() : StateBlobBytes::of (c.text);

            Lv2TestHost first (pluginUri, sampleRate, blockSize);
            ASSERT_TRUE (first.isLoaded()) << first.getError();

            if (!blob.empty())
            {
                ASSERT_TRUE (first.restoreState ({ stateOf (blob) }));
            }

            const auto saved = first.saveState();
            EXPECT_EQ (blobOf (saved), vst2Chunk (blob));

            Lv2TestHost second (pluginUri, sampleRate, blockSize);
            ASSERT_TRUE (second.isLoaded()) << second.getError();
            ASSERT_TRUE (second.restoreState (saved));
            EXPECT_EQ (second.saveState(), saved);

            const auto output = processedBy (second, input, (int) blockSize);

            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                const auto l = (double) input.getSample (0, i);
                const auto r = (double) input.getSample (1, i);
                // In the last case, left 0.5 and right 0.25 give 0.5 * 0.5 - 0.25 * 0.25 = 0.1875
                // on the left and 2 * 0.5 - 0.25 = 0.75 on the right. The sum is rounded to float
                // once, at the end; rounding each product first could differ in the last bit.
                ASSERT_EQ (output.getSample (0, i), (float) (c.m11 * l + c.m12 * r)) << "frame " << i;
                ASSERT_EQ (output.getSample (1, i), (float) (c.m21 * l + c.m22 * r)) << "frame " << i;
            }
        }
    }

    TEST_F (Lv2Host, RunAllocatesNothingAndWaitsForAllFourPorts)
    {
        Lv2TestHost host (pluginUri, sampleRate, blockSize);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        // With the channels swapped, an output that merely copied its own input would show up: the
        // left must become -0.5 and the right 0.25.
        ASSERT_TRUE (host.restoreState (
            { stateOf (StateBlobBytes::of (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)")) }));

        std::vector<float> left (blockSize, 0.25f), right (blockSize, -0.5f), outL (blockSize),
            outR (blockSize);
        const float* inputs[] = { left.data(), right.data() };
        float* outputs[] = { outL.data(), outR.data() };
        host.process (inputs, outputs, blockSize);
        EXPECT_EQ (outL, right);
        EXPECT_EQ (outR, left);

        // The counter stands in for glibc's allocator, which the plug-in's allocations go through.
        {
            // The scope holds just the run and the reading of the count, so the allocations of the
            // vectors and of the restore above stay out of it. The ports keep the buffers of the
            // process call before.
            const AllocationCounter counter;
            host.run (blockSize);
            EXPECT_EQ (counter.count(), 0u);
        }

        // Each port in turn unconnected: the others are left as they are.
        for (uint32_t port = 0; port < 4; ++port)
        {
            SCOPED_TRACE (port);
            // 7 is a value the swap can't produce from these inputs, so a single written sample
            // would be seen.
            std::fill (outL.begin(), outL.end(), 7.0f);
            std::fill (outR.begin(), outR.end(), 7.0f);
            // This call hands over all four buffers again before one port is taken away. Without
            // it the ports disconnected in earlier rounds would still be missing, and the later
            // rounds would not test one port at a time.
            host.process (inputs, outputs, 0);
            host.connectAudioPort (port, nullptr);
            host.run (blockSize);
            EXPECT_EQ (outL, std::vector<float> (blockSize, 7.0f));
            EXPECT_EQ (outR, std::vector<float> (blockSize, 7.0f));
        }

        // The counter itself must see what it is meant to catch.
        const AllocationCounter counter;
        host.saveState();
        EXPECT_GT (counter.count(), 0u);
    }

    TEST_F (Lv2Host, FourThreadsInstantiateRestoreAndFreeInstancesAtOnce)
    {
        constexpr int rounds = 20;
        const auto swap = stateOf (StateBlobBytes::of (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)"));
        std::vector<Lv2TestHost::StateProperty> swapped;
        {
            // The reference save is made before the threads start, and its host is freed at the
            // closing brace. No instance of this test is then alive, so the threads can create the
            // first one and free the last one in any round.
            Lv2TestHost host (pluginUri, sampleRate, blockSize);
            ASSERT_TRUE (host.restoreState ({ swap }));
            swapped = host.saveState();
        }

        // The four threads add to this one counter, hence the atomic. They share the swap property
        // and the reference save too, but just read them.
        std::atomic<int> failures{ 0 };
        const auto instantiateRestoreAndFree = [&]
        {
            for (int round = 0; round < rounds; ++round)
            {
                Lv2TestHost host (pluginUri, sampleRate, blockSize);
                const auto restored = host.isLoaded() && host.restoreState ({ swap });
                // The condition is the whole of restored && saved == swapped, so a round adds 1 if
                // loading, restoring or saving went wrong. Four threads of 20 rounds make 80
                // instances.
                failures += restored && host.saveState() == swapped ? 0 : 1;
            }
        };

        runTogether ({ instantiateRestoreAndFree,
                       instantiateRestoreAndFree,
                       instantiateRestoreAndFree,
                       instantiateRestoreAndFree });
        EXPECT_EQ (failures, 0);

        // The last instance to go shut JUCE down; the next one starts it again.
        Lv2TestHost after (pluginUri, sampleRate, blockSize);
        ASSERT_TRUE (after.isLoaded()) << after.getError();
        EXPECT_TRUE (after.restoreState ({ swap }));
        EXPECT_EQ (after.saveState(), swapped);
    }

    TEST_F (Lv2Host, EditorOpensInTheHostWindowAtItsSize)
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";

        Lv2TestHost host (pluginUri, sampleRate, blockSize);
        ASSERT_TRUE (host.isLoaded()) << host.getError();
        const XHostWindow window (400, 300);
        ASSERT_TRUE (window.isOpen()) << window.getOpenError();

        ASSERT_TRUE (host.openEditor (window.getWindowId())) << host.getError();

        // The editor gets its turns from these idle calls. Twenty rounds with pauses of 10 ms give
        // it at least 200 ms to appear and take its size.
        for (int i = 0; i < 20; ++i)
        {
            host.idleEditor();
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        // Width, then height. Both differ from the 400 by 300 of the host window, so an editor
        // stretched to fill its parent would not pass.
        const auto expectedSize = std::make_pair (324, 140);
        EXPECT_EQ (host.getRequestedEditorSize(), expectedSize);
        const auto children = window.getChildSizes();
        EXPECT_EQ (std::count (children.begin(), children.end(), expectedSize), 1);

        host.closeEditor();
        // Closing must take the editor's window out of the parent while the parent is still open,
        // so this is checked before either object is destroyed.
        EXPECT_TRUE (window.getChildSizes().empty());
    }
} // namespace
