/*
 * Drives the plug-in library from the outside, as a VST 2 host does: through its exported entry,
 * the AEffect record, the dispatcher and the process calls. Most tests make an instance with
 * TestHost, set a state chunk, perhaps resume, process a block and compare the result with what
 * the state's matrix gives. Others check identity answers, refused requests, the independence of
 * instances and the opening of the editor in a real window. TestHost's version answer and request
 * counts are static and outlive a test, so tests that depend on them set or clear them first.
 */
#include "AllocationCounter.h"
#include "BufferLayouts.h"
#include "EditorOpenAndClose.h"
#include "TestHost.h"
#include "core/BrindleIdentity.h"
#include "tests/StateBlobBytes.h"

#if defined(_WIN32)
#include "hosts/Win32HostWindow.h"
#else
#include "hosts/XHostWindow.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>
#endif

namespace
{
    using namespace vst;

    // Left output takes the right input and right takes the left, so a block that was never
    // processed cannot pass for a processed one.
    const auto swapState = StateBlobBytes::of (R"(<BrindleState M11="0" M12="1" M21="1" M22="0"/>)");
    // What a new instance reports before any state is set; it leaves both channels as they are.
    const auto defaultState = StateBlobBytes::of (R"(<BrindleState M11="1" M12="0" M21="0" M22="1"/>)");

    // A stereo ramp with its channel pointers. Left runs 0.25, 0.5, 0.75 and right runs -0.5, -1,
    // -1.5, so no sample is zero or found in the other channel, and silence, a swap and a
    // pass-through can all be told apart. Blocks of equal length start out equal.
    struct StereoBlock
    {
        explicit StereoBlock (int frames)
            : left ((size_t) frames)
            , right ((size_t) frames)
        {
            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = 0.25f * (float) (i + 1);
                right[i] = -0.5f * (float) (i + 1);
            }
        }

        std::vector<float> left, right;
        // Must stay declared after left and right: members are initialised in order of
        // declaration, and the pointers are taken from the finished vectors.
        std::array<float*, 2> channels{ left.data(), right.data() };
    };

    TEST (VstBindingIdentity, RecordAndIdentityRequests)
    {
        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        const auto& e = instance->getEffect();

        EXPECT_EQ (e.magic, fourCharCode ('V', 's', 't', 'P'));
        EXPECT_EQ (e.flags, 561);
        EXPECT_EQ (e.uniqueID, 0x42726e64);
        EXPECT_EQ (e.numPrograms, 0);
        EXPECT_EQ (e.numParams, 0);
        EXPECT_EQ (e.numInputs, 2);
        EXPECT_EQ (e.numOutputs, 2);
        EXPECT_EQ (e.initialDelay, 0);

        EXPECT_EQ (instance->getString (effGetEffectName), "Brindle");
        EXPECT_EQ (instance->getString (effGetProductString), "Brindle");
        EXPECT_EQ (instance->getString (effGetVendorString), "Kestrel");

        const std::pair<int32_t, intptr_t> answers[] = {
            { effGetPlugCategory, kPlugCategEffect },
            { effGetVstVersion, 2400 },
            { effGetTailSize, 0 },
            { effGetNumMidiInputChannels, 0 },
            { effGetNumMidiOutputChannels, 0 },
            { effSetBypass, 0 },
            { effProcessEvents, 0 },
        };

        // Every opcode is sent with a value of 1, so effSetBypass is asked to switch bypass on and
        // still answers 0.
        for (const auto& [opcode, answer] : answers)
            EXPECT_EQ (instance->dispatch (opcode, 0, 1), answer) << "opcode " << opcode;
    }

    // The version is readable in two places, the record's field and effGetVendorVersion. Both are
    // compared with a number computed from the version string, so a new release needs no change
    // here.
    TEST (VstBindingIdentity, BothVersionsAreTheNumberOfTheVersionString)
    {
        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        const auto expected = BrindleIdentity::vst2VersionOf (BrindleIdentity::versionString);

        EXPECT_EQ (instance->getEffect().version, expected);
        EXPECT_EQ (instance->dispatch (effGetVendorVersion), expected);
    }

    TEST (VstBindingIdentity, Vst2VersionNumbers)
    {
        // The parts weigh 1000, 100 and 10: 1.2.8 gives 1000 + 200 + 80 = 1280. A missing third
        // part counts as zero, so 3.4 gives 3400.
        const std::pair<const char*, int> numbers[] = {
            { "1.2.8", 1280 }, { "0.9.1", 910 }, { "2.0.0", 2000 }, { "3.4", 3400 }, { "9.9.9", 9990 },
        };

        for (const auto& [text, number] : numbers)
            EXPECT_EQ (BrindleIdentity::vst2VersionOf (text), number) << text;
    }

    // Each request has its own limit, terminator included, so a text may have at most limit - 1
    // characters. The buffer is larger than the limits and filled with x, which makes both a
    // missing terminator and a write beyond it visible.
    TEST (VstBindingIdentity, StringsEndWithinTheBufferEachRequestIsGiven)
    {
        const auto instance = TestHost::createInstance();
        const std::pair<int32_t, int> limits[] = {
            { effGetEffectName, kVstMaxEffectNameLen },    { effGetVendorString, kVstMaxVendorStrLen },
            { effGetProductString, kVstMaxProductStrLen }, { effGetProgramName, kVstMaxProgNameLen },
            { effGetParamLabel, kVstMaxParamStrLen },      { effGetParamDisplay, kVstMaxParamStrLen },
            { effGetParamName, kVstMaxParamStrLen },
        };

        for (const auto& [opcode, limit] : limits)
        {
            std::array<char, 2 * kVstMaxStringLength> buffer;
            buffer.fill ('x');
            instance->dispatch (opcode, 0, 0, buffer.data());

            // The search stops at the limit and returns that position when it finds no terminator.
            // The ASSERT ends the test then, because the next check starts from the terminator.
            const auto end = std::find (buffer.begin(), buffer.begin() + limit, '\0');
            ASSERT_NE (end, buffer.begin() + limit)
                << "no terminator within " << limit << ", opcode " << opcode;
            // Also rules out padding the rest of the buffer with zeros, as strncpy would do.
            EXPECT_TRUE (std::all_of (end + 1, buffer.end(), [] (char c) { return c == 'x'; }))
                << "wrote past the terminator, opcode " << opcode;
        }
    }

    TEST (VstBindingIdentity, CanDoAnswers)
    {
        const auto instance = TestHost::createInstance();
        // In VST 2, 1 means yes, -1 means a definite no and 0 means don't know. The match is
        // case-sensitive: receiveVstTimeInfo gives 1, but the same word with a capital R gives 0.
        const std::pair<const char*, intptr_t> table[] = {
            { "receiveVstEvents", -1 },
            { "receiveVstMidiEvent", -1 },
            { "receiveVstMidiEvents", -1 },
            { "sendVstEvents", -1 },
            { "sendVstMidiEvent", -1 },
            { "sendVstMidiEvents", -1 },
            { "receiveVstTimeInfo", 1 },
            { "conformsToWindowRules", 1 },
            { "ReceiveVstTimeInfo", 0 },
            { "sizeWindow", 0 },
            { "bypass", 0 },
            { "supportsViewDpiScaling", 0 },
            { "hasCockosExtensions", 0 },
            { "", 0 },
        };

        for (const auto& [query, answer] : table)
            EXPECT_EQ (instance->dispatch (effCanDo, 0, 0, const_cast<char*> (query)), answer) << query;
    }

    // The short labels are the first seven characters of the long ones, cut even in mid-word:
    // Right Input becomes Right I. Index 0 is left and index 1 is right.
    TEST (VstBindingIdentity, PinProperties)
    {
        const auto instance = TestHost::createInstance();
        const struct
        {
            int32_t opcode, index;
            const char *label, *shortLabel;
        } table[] = {
            { effGetInputProperties, 0, "Left Input", "Left In" },
            { effGetInputProperties, 1, "Right Input", "Right I" },
            { effGetOutputProperties, 0, "Left Output", "Left Ou" },
            { effGetOutputProperties, 1, "Right Output", "Right O" },
        };

        for (const auto& row : table)
        {
            VstPinProperties pin{};
            EXPECT_EQ (instance->dispatch (row.opcode, row.index, 0, &pin), 1);
            EXPECT_STREQ (pin.label, row.label);
            EXPECT_STREQ (pin.shortLabel, row.shortLabel);
            EXPECT_EQ (pin.flags, kVstPinIsActive | kVstPinIsStereo);
            EXPECT_EQ (pin.arrangementType, 0);
        }

        for (const auto opcode : { effGetInputProperties, effGetOutputProperties })
        {
            VstPinProperties pin;
            // Index 2 is one past the last channel and must be refused. A non-zero pattern over
            // the whole record exposes any write, including one that only clears fields.
            std::memset (&pin, 0x5a, sizeof (pin));
            const auto before = pin;

            EXPECT_EQ (instance->dispatch (opcode, 2, 0, &pin), 0);
            EXPECT_EQ (std::memcmp (&pin, &before, sizeof (pin)), 0) << "record touched";
        }
    }

    TEST (VstBindingIdentity, SpeakerArrangementsAreStereo)
    {
        const auto instance = TestHost::createInstance();
        VstSpeakerArrangement* in = nullptr;
        VstSpeakerArrangement* out = nullptr;
        // The request returns two pointers: the address of in travels as an integer in the value
        // argument, the address of out in the pointer argument. The instance fills both with the
        // addresses of its own arrangements.
        ASSERT_EQ (instance->dispatch (effGetSpeakerArrangement, 0, (intptr_t) &in, &out), 1);

        for (const auto* arrangement : { in, out })
        {
            ASSERT_NE (arrangement, nullptr);
            EXPECT_EQ (arrangement->type, kSpeakerArrStereo);
            EXPECT_EQ (arrangement->numChannels, 2);
            EXPECT_EQ (arrangement->speakers[0].type, kSpeakerL);
            EXPECT_EQ (arrangement->speakers[1].type, kSpeakerR);
        }

        const VstSpeakerArrangement stereo{ kSpeakerArrStereo, 2, {} };
        const VstSpeakerArrangement mono{ kSpeakerArrMono, 1, {} };
        const auto set = [&] (const VstSpeakerArrangement& i, const VstSpeakerArrangement& o)
        {
            return instance->dispatch (effSetSpeakerArrangement,
                                       0,
                                       (intptr_t) &i,
                                       const_cast<VstSpeakerArrangement*> (&o));
        };

        // Accepted when both sides are stereo; mono on either side alone is enough for a refusal.
        EXPECT_EQ (set (stereo, stereo), 1);
        EXPECT_EQ (set (mono, stereo), 0);
        EXPECT_EQ (set (stereo, mono), 0);
    }

    TEST (VstBindingIdentity, NoProgramsOrParameters)
    {
        const auto instance = TestHost::createInstance();
        // With no programs there is nothing to select, so asking for program 3 still leaves the
        // current one at 0.
        EXPECT_EQ (instance->dispatch (effSetProgram, 0, 3), 0);
        EXPECT_EQ (instance->dispatch (effGetProgram), 0);

        for (const auto opcode : { effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName })
        {
            // The text starts non-empty so that the test can tell a request that writes an empty
            // string from one that ignores the buffer.
            char text[kVstMaxStringLength] = "untouched";
            EXPECT_EQ (instance->dispatch (opcode, 0, 0, text), 0) << opcode;
            EXPECT_STREQ (text, "") << opcode;
        }

        char name[kVstMaxStringLength] = "untouched";
        EXPECT_EQ (instance->dispatch (effGetProgramNameIndexed, 0, 0, name), 0);
        EXPECT_EQ (instance->dispatch (effCanBeAutomated, 0), 0);

        auto& e = instance->getEffect();
        // The value is dropped, not stored: reading index 0 back gives 0 and not 0.5.
        e.setParameter (&e, 0, 0.5f);
        EXPECT_EQ (e.getParameter (&e, 0), 0.0f);
    }

    //==============================================================================
    TEST (VstBindingChunks, GetAndSet)
    {
        const auto instance = TestHost::createInstance();

        EXPECT_EQ (instance->getChunk(), defaultState);
        EXPECT_EQ (instance->getChunk(), instance->getChunk());
        EXPECT_EQ (instance->getChunk (true), defaultState);

        // effSetChunk answers 0 here as well as for the rejected chunks below, so the answer says
        // nothing about success. Reading the state back is what shows whether it was taken.
        EXPECT_EQ (instance->dispatch (effSetChunk, 0, (intptr_t) swapState.size(), (void*) swapState.data()),
                   0);
        EXPECT_EQ (instance->getChunk(), swapState);

        // Size 0, no data and bytes that are not a state all leave the state alone.
        EXPECT_EQ (instance->dispatch (effSetChunk, 0, 0, (void*) defaultState.data()), 0);
        // The bytes are a valid default state while the instance holds swapState, so a size check
        // that let them through would show up in the state read below.
        EXPECT_EQ (instance->dispatch (effSetChunk, 0, -5, (void*) defaultState.data()), 0);
        EXPECT_EQ (instance->dispatch (effSetChunk, 0, 57, nullptr), 0);
        instance->setChunk ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
        EXPECT_EQ (instance->getChunk(), swapState);

        instance->setChunk (defaultState, true);
        EXPECT_EQ (instance->getChunk(), defaultState);
    }

    TEST (VstBindingChunks, TheHandedOutChunkCanBeSetBack)
    {
        const auto instance = TestHost::createInstance();
        instance->setChunk (swapState);

        void* data = nullptr;
        const auto size = instance->dispatch (effGetChunk, 0, 0, &data);
        // The new state is set before the old chunk is copied out. The bytes behind data belong to
        // the instance and must still hold swapState at that point, since a host may keep the
        // pointer while it sets another chunk.
        instance->setChunk (defaultState);
        const std::vector<unsigned char> copy ((unsigned char*) data, (unsigned char*) data + size);
        EXPECT_EQ (copy, swapState);
    }

    //==============================================================================
    TEST (VstBindingProcess, SeparateAndSharedBuffers)
    {
        const auto instance = TestHost::createInstance();
        instance->setChunk (swapState);
        instance->resume (48000.0, 64);

        const StereoBlock input (16);
        StereoBlock output (16);
        // 9 does not occur in the input, whose left channel ends at 4 and whose right is negative,
        // so an output sample that was never written fails the comparison.
        std::fill (output.left.begin(), output.left.end(), 9.0f);
        auto in = input;
        instance->processReplacing (in.channels.data(), output.channels.data(), 16);

        EXPECT_EQ (output.left, input.right);
        EXPECT_EQ (output.right, input.left);
        EXPECT_EQ (in.left, input.left) << "the input was changed";

        // With shared buffers, both inputs of a frame must be read before either output is
        // written. Frame 0 holds 0.25 and -0.5 and must become -0.5 and 0.25; writing left first
        // and then reading it would put -0.5 in both.
        StereoBlock shared (16);
        instance->processReplacing (shared.channels.data(), shared.channels.data(), 16);
        EXPECT_EQ (shared.left, input.right);
        EXPECT_EQ (shared.right, input.left);
    }

    TEST (VstBindingProcess, TheDefaultStatePassesBothChannelsThrough)
    {
        const auto instance = TestHost::createInstance();
        instance->resume (44100.0, 64);

        const StereoBlock input (16);
        StereoBlock output (16), shared (16);
        // In place, a pass-through looks the same as doing nothing. The separate output, filled
        // with 9, proves that the samples are really written.
        std::fill (output.left.begin(), output.left.end(), 9.0f);
        std::fill (output.right.begin(), output.right.end(), 9.0f);
        auto in = input;
        instance->processReplacing (in.channels.data(), output.channels.data(), 16);
        instance->processReplacing (shared.channels.data(), shared.channels.data(), 16);

        for (const auto* block : { &output, &shared })
        {
            EXPECT_EQ (block->left, input.left);
            EXPECT_EQ (block->right, input.right);
        }
    }

    TEST (VstBindingProcess, EveryBufferLayoutGivesTheFormula)
    {
        using namespace BufferLayouts;
        const auto instance = TestHost::createInstance();
        // Resumed once, with the block length the layouts use. Later matrices arrive while the
        // instance is running and must take effect without another resume.
        instance->resume (44100.0, frames);

        for (const auto& matrix : matrices)
        {
            instance->setChunk (matrix.state());

            // expectFormulaThrough is given the processing call as a function, so the lambda only
            // has to hand its pointers on to this instance.
            for (const auto& layout : layouts)
                expectFormulaThrough (layout,
                                      matrix,
                                      [&] (float** inputs, float** outputs)
                                      { instance->processReplacing (inputs, outputs, frames); });
        }
    }

    // When an array or a channel is missing, the whole block turns silent: every output that
    // exists gets zeros, even where its source channel is present. Without a left input, for
    // example, swapState could still send right to left, yet both outputs must be zero. The inputs
    // have to stay unchanged.
    TEST (VstBindingProcess, MissingChannelsGiveSilenceAndNoCrash)
    {
        const struct
        {
            const char* name;
            bool noInputs, noOutputs;
            // The index of the channel passed as null, 0 for left and 1 for right; -1 means that
            // none is missing.
            int missingInput, missingOutput;
        } table[] = {
            { "no input array", true, false, -1, -1 },  { "no output array", false, true, -1, -1 },
            { "no arrays", true, true, -1, -1 },        { "no left input", false, false, 0, -1 },
            { "no right input", false, false, 1, -1 },  { "no left output", false, false, -1, 0 },
            { "no right output", false, false, -1, 1 }, { "no left input or output", false, false, 0, 0 },
        };

        const auto instance = TestHost::createInstance();
        instance->setChunk (swapState);

        for (const auto& row : table)
        {
            SCOPED_TRACE (row.name);
            auto input = StereoBlock (8);
            const auto original = input;
            StereoBlock output (8);
            // Copies of the pointer arrays, so a channel can be set to null while the block keeps
            // its samples for the checks.
            std::array<float*, 2> inputs = input.channels, outputs = output.channels;

            if (row.missingInput >= 0)
                inputs[(size_t) row.missingInput] = nullptr;

            if (row.missingOutput >= 0)
                outputs[(size_t) row.missingOutput] = nullptr;

            instance->processReplacing (row.noInputs ? nullptr : inputs.data(),
                                        row.noOutputs ? nullptr : outputs.data(),
                                        8);

            const std::vector<float> silence (8, 0.0f);
            EXPECT_EQ (input.left, original.left);
            EXPECT_EQ (input.right, original.right);

            for (size_t ch = 0; ch < 2; ++ch)
            {
                const auto& written = ch == 0 ? output.left : output.right;
                // The output began as the same ramp as the input, so the input's original also
                // shows what an unwritten output channel holds.
                const auto& untouched = ch == 0 ? original.left : original.right;
                // The condition covers both ways an output can be out of reach, no array or a null
                // channel. Such a buffer must keep its ramp; the others must be silent.
                EXPECT_EQ (written, row.noOutputs || outputs[ch] == nullptr ? untouched : silence)
                    << "channel " << ch;
            }
        }
    }

    // The counter stands in for glibc's allocator; a Windows DLL's own runtime never calls it.
#if defined(__GLIBC__)
    TEST (VstBindingProcess, AllocatesNothing)
    {
        const auto instance = TestHost::createInstance();
        instance->setChunk (swapState);
        instance->resume (44100.0, 512);

        StereoBlock input (512), output (512);
        // One block runs before counting begins, so that the count covers steady processing and
        // not what a first block may set up. The blocks are as long as the size given to resume.
        instance->processReplacing (input.channels.data(), output.channels.data(), 512);

        {
            const AllocationCounter counter;
            instance->processReplacing (input.channels.data(), output.channels.data(), 512);
            instance->processReplacing (output.channels.data(), output.channels.data(), 512);
            EXPECT_EQ (counter.count(), 0u);
        }

        // The counter itself must see what it is meant to catch.
        const AllocationCounter counter;
        instance->getChunk();
        EXPECT_GT (counter.count(), 0u);
    }
#endif

    // The count of audioMasterPinConnected requests serves as the sign of a resume. A block of no
    // frames must already cause one without touching a sample, and the block after it must not
    // cause another.
    TEST (VstBindingProcess, ZeroFramesAndProcessingWithoutResume)
    {
        // The counts are static, so requests made in earlier tests have to go before this instance
        // is created.
        TestHost::requests.clear();
        const auto instance = TestHost::createInstance();
        instance->setChunk (swapState);

        StereoBlock block (4);
        const auto original = block;
        instance->processReplacing (block.channels.data(), block.channels.data(), 0);
        EXPECT_EQ (block.left, original.left);
        EXPECT_GT (TestHost::requests[audioMasterPinConnected], 0) << "no resume before the first block";

        const auto resumes = TestHost::requests[audioMasterPinConnected];
        instance->processReplacing (block.channels.data(), block.channels.data(), 4);
        EXPECT_EQ (block.left, original.right);
        EXPECT_EQ (TestHost::requests[audioMasterPinConnected], resumes) << "resumed again while processing";
    }

    TEST (VstBindingProcess, AccumulatingAndDoubleCallsLeaveTheOutputAlone)
    {
        const auto instance = TestHost::createInstance();
        auto& e = instance->getEffect();

        StereoBlock input (4), output (4);
        const auto original = output;
        // In VST 2 this call adds to the output. Had it done so here, the default state would have
        // turned the first sample from 0.25 into 0.5.
        e.process (&e, input.channels.data(), output.channels.data(), 4);
        EXPECT_EQ (output.left, original.left);

        std::vector<double> left (4, 1.0), right (4, 2.0);
        double* channels[] = { left.data(), right.data() };
        e.processDoubleReplacing (&e, channels, channels, 4);
        EXPECT_EQ (left, std::vector<double> (4, 1.0));
    }

    //==============================================================================
    TEST (VstBindingInstances, AreIndependent)
    {
        const auto first = TestHost::createInstance();
        const auto second = TestHost::createInstance();
        first->setChunk (swapState);

        EXPECT_EQ (second->getChunk(), defaultState);

        StereoBlock a (8), b (8);
        // a and b start with equal samples, so one copy serves for both: the first instance must
        // swap the channels while the second, still in its default state, keeps them.
        const auto original = a;
        first->processReplacing (a.channels.data(), a.channels.data(), 8);
        second->processReplacing (b.channels.data(), b.channels.data(), 8);
        EXPECT_EQ (a.left, original.right);
        EXPECT_EQ (b.left, original.left);
    }

    TEST (VstBindingInstances, EntryRefusedByTheHostMakesNothing)
    {
        // The host's callback now answers 0 when asked for its version. The entry must return
        // null, and the refusal must not keep the next instance from being made.
        TestHost::versionAnswer = 0;
        EXPECT_EQ (TestHost::library().getEntry() (TestHost::callback), nullptr);

        const auto instance = TestHost::createInstance();
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getString (effGetEffectName), "Brindle");
    }

    TEST (VstBindingInstances, ANewInstanceAfterTheLastWasClosed)
    {
        // The instance goes out of scope at the end of each round. The next one must start from
        // the default state again, not from the swapState its predecessor was left with.
        for (int round = 0; round < 3; ++round)
        {
            auto instance = TestHost::createInstance();
            ASSERT_NE (instance, nullptr) << "round " << round;
            EXPECT_EQ (instance->getChunk(), defaultState);
            instance->setChunk (swapState);
            EXPECT_EQ (instance->getChunk(), swapState);
        }
    }

    TEST (VstBindingInstances, MainIsTheSameEntry)
    {
        EXPECT_EQ (TestHost::library().findSymbol ("main"), TestHost::library().findSymbol ("VSTPluginMain"));

        auto* const mainEntry = reinterpret_cast<EntryProc> (TestHost::library().findSymbol ("main"));
        ASSERT_NE (mainEntry, nullptr);
        // This test calls the entry itself, and the entry returns null to a host that answers 0.
        // The answer is therefore set first, before the result is dereferenced.
        TestHost::versionAnswer = kVstVersion;
        const VstInstance instance (*mainEntry (TestHost::callback));
        EXPECT_EQ (instance.getString (effGetEffectName), "Brindle");
    }

    //==============================================================================
#if defined(_WIN32)
    using HostWindow = Win32HostWindow;
#else
    using HostWindow = XHostWindow;
#endif

    void idle (const VstInstance& instance) { instance.idleEditorFor (std::chrono::milliseconds (50)); }

    /** The handle of a host window that was open once and is closed now. */
    void* closedWindow() { return HostWindow (400, 200).getHandle(); }

    // A failed open must answer 0, survive some idling and accept effEditClose, and must not spoil
    // a later open in a real window. Both cases share one instance, so the closed window is tried
    // after an editor has already been opened and closed.
    TEST (VstBindingEditorOpen, WithoutTheHostsWindowAnswersZeroAndTheNextOpenEmbedsTheEditor)
    {
        const HostWindow window (400, 200);

        if (!window.isOpen())
            GTEST_SKIP() << "no host window can be made here";

        const std::pair<const char*, void*> missing[] = { { "no window", nullptr },
                                                          { "a closed window", closedWindow() } };
        const auto instance = TestHost::createInstance();

        for (const auto& [name, handle] : missing)
        {
            SCOPED_TRACE (name);
            EXPECT_EQ (instance->dispatch (effEditOpen, 0, 0, handle), 0);
            idle (*instance);
            EXPECT_EQ (instance->dispatch (effEditClose), 0);

            openAndCloseEditor (*instance, window, idle);
        }
    }

#if !defined(_WIN32)
    // Atomic because Xlib has one error handler for the whole process and calls it on whichever
    // thread reads the error.
    std::atomic<int> hostErrors{ 0 };

    int countHostError (Display*, XErrorEvent*)
    {
        ++hostErrors;
        return 0;
    }

    // Many hosts leave Xlib's default handler in place, which ends the process on any error.
    TEST (VstBindingEditorOpen, TheServersErrorsForAClosedWindowNeverReachTheHost)
    {
        void* const closed = closedWindow();

        if (closed == nullptr)
            GTEST_SKIP() << "needs an X display";

        const auto instance = TestHost::createInstance();
        // Installed after the closed window and the instance were made, so the count covers just
        // the opening and the idling.
        const auto previousHandler = XSetErrorHandler (countHostError);
        hostErrors = 0;
        EXPECT_EQ (instance->dispatch (effEditOpen, 0, 0, closed), 0);
        // X errors arrive some time after the request that caused them, so without this wait the
        // count could be read too early.
        idle (*instance);
        EXPECT_EQ (hostErrors, 0);
        // XSetErrorHandler returns the handler it replaces, so one call both restores the earlier
        // handler and shows that countHostError was still in place.
        EXPECT_EQ (XSetErrorHandler (previousHandler), &countHostError) << "the host's handler was replaced";
    }
#endif
} // namespace
