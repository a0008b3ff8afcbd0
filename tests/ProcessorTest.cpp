#include "core/BrindleAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Matrix
    {
        double m11, m12, m21, m22;
    };

    // Writes the four coefficients one after another, not as one unit, so it has to be called
    // before `processBlock` starts, as the tests here do.
    void setMatrix (BrindleAudioProcessor& p, const Matrix& m)
    {
        p.m11 = m.m11;
        p.m12 = m.m12;
        p.m21 = m.m21;
        p.m22 = m.m22;
    }

    // The matrix as a reference: double products, one narrowing of each sum.
    float expectedLeft (const Matrix& m, float l, float r) { return (float) (m.m11 * l + m.m12 * r); }
    // The first digit of a coefficient is the output and the second the input, so `m21` is the
    // share of the left input in the right output.
    float expectedRight (const Matrix& m, float l, float r) { return (float) (m.m22 * r + m.m21 * l); }

    // NaN never equals itself, so two NaNs are matched explicitly. `==` takes -0.0 and 0.0 as
    // equal, so the sign of a zero goes unchecked.
    bool sameFloat (float a, float b) { return (std::isnan (a) && std::isnan (b)) || a == b; }

    // The expected samples are written out by hand, not computed with the reference functions. All
    // four vectors of a case need the same length, because the test takes the sample count from
    // `left` alone.
    struct MatrixCase
    {
        const char* name;
        Matrix matrix;
        std::vector<float> left, right, expectedLeft, expectedRight;
    };

    const Matrix identity{ 1, 0, 0, 1 };
    const Matrix swap{ 0, 1, 1, 0 };
    const Matrix mono{ 0.5, 0.5, 0.5, 0.5 };

    // Every coefficient takes part, even a zero one. Under identity a left NaN gives the right
    // output 1 * 0.5 + 0 * NaN, which is NaN, and a right infinity gives the left output 1 * 0.5 +
    // 0 * inf, NaN again. 1e-40f is a subnormal float, so it would become 0 if tiny values were
    // flushed. In the overflow case 1e30 * 1e10 is 1e40, which a double holds but which lies past
    // the largest float, about 3.4e38, so the narrowing gives infinity.
    const std::vector<MatrixCase> matrixCases = {
        { "identity passes finite samples",
          identity,
          { 0.25f, -1.0f, 1e-40f, 3e38f, -0.0f },
          { -0.5f, 2.0f, -1e-40f, -3e38f, 0.0f },
          { 0.25f, -1.0f, 1e-40f, 3e38f, 0.0f },
          { -0.5f, 2.0f, -1e-40f, -3e38f, 0.0f } },
        { "swap", swap, { 0.25f, -1.0f }, { -0.5f, 2.0f }, { -0.5f, 2.0f }, { 0.25f, -1.0f } },
        { "mono mix",
          mono,
          { 1.0f, 0.3f, -1.0f },
          { 0.5f, 0.7f, 1.0f },
          { 0.75f, 0.5f, 0.0f },
          { 0.75f, 0.5f, 0.0f } },
        { "overflow becomes infinite, unclipped",
          { 1e30, 1e30, -1e30, -1e30 },
          { 1e10f, -1e10f },
          { 0.0f, 0.0f },
          { inf, -inf },
          { -inf, inf } },
        { "NaN on the left spreads to the right", identity, { nan }, { 0.5f }, { nan }, { nan } },
        { "infinity on the right spreads NaN to the left", identity, { 0.5f }, { inf }, { nan }, { inf } },
    };

    TEST (ProcessorMatrix, MixesBothChannelsThroughTheMatrix)
    {
        for (const auto& c : matrixCases)
        {
            BrindleAudioProcessor processor;
            setMatrix (processor, c.matrix);

            const auto n = (int) c.left.size();
            // The buffer's samples start out undefined, so both channels are filled completely
            // before the block runs.
            juce::AudioBuffer<float> buffer (2, n);
            buffer.copyFrom (0, 0, c.left.data(), n);
            buffer.copyFrom (1, 0, c.right.data(), n);
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);

            for (int i = 0; i < n; ++i)
            {
                EXPECT_TRUE (sameFloat (buffer.getSample (0, i), c.expectedLeft[(size_t) i]))
                    << c.name << ", left sample " << i << ": " << buffer.getSample (0, i);
                EXPECT_TRUE (sameFloat (buffer.getSample (1, i), c.expectedRight[(size_t) i]))
                    << c.name << ", right sample " << i << ": " << buffer.getSample (1, i);
            }
        }
    }

    TEST (ProcessorMatrix, FormsProductsAndSumInDoubleAndNarrowsOnce)
    {
        const Matrix tenth{ 0.1, 0.1, 0.1, 0.1 };
        // Hex literals give the exact bits. The two products have opposite signs, about -0.0395
        // and 0.0998, and sum to about 0.0603. Floats just below 1/16 lie twice as close together
        // as those just above it, so rounding the larger product first can move the result by a
        // whole step.
        const auto l = -0x1.94d2a8p-2f;
        const auto r = 0x1.ff047cp-1f;

        // Rounding each product to float first would give a different answer for these samples.
        const auto narrowedTwice = (float) ((float) (0.1 * l) + (float) (0.1 * r));
        // Shows that these samples tell the two ways of rounding apart; if they did not, the
        // comparisons below would prove nothing.
        ASSERT_NE (expectedLeft (tenth, l, r), narrowedTwice);

        BrindleAudioProcessor processor;
        setMatrix (processor, tenth);
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.setSample (0, 0, l);
        buffer.setSample (1, 0, r);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // Exact equality is needed, since `EXPECT_FLOAT_EQ` would accept the neighbouring float
        // that the wrong rounding gives.
        EXPECT_EQ (buffer.getSample (0, 0), expectedLeft (tenth, l, r));
        EXPECT_EQ (buffer.getSample (1, 0), expectedRight (tenth, l, r));
    }

    juce::MidiBuffer twoEvents()
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 3);
        return midi;
    }

    TEST (ProcessorMatrix, LeavesBuffersWithOtherChannelCountsAndTheirMidiAlone)
    {
        for (const int channels : { 1, 3 })
        {
            BrindleAudioProcessor processor;
            // With swap, any mixing of the first two channels would show; identity would leave
            // finite samples unchanged and hide it.
            setMatrix (processor, swap);

            juce::AudioBuffer<float> buffer (channels, 4);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 4; ++i)
                    buffer.setSample (ch, i, (float) (ch * 10 + i));

            // A deep copy, which has to be taken before the block because `processBlock` works in
            // place. The samples differ by channel and position, for example 23 for channel 2,
            // sample 3.
            const juce::AudioBuffer<float> original (buffer);
            auto midi = twoEvents();
            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ (buffer.getSample (ch, i), original.getSample (ch, i))
                        << channels << " channels";

            EXPECT_EQ (midi.getNumEvents(), 2) << channels << " channels";
        }
    }

    // With no samples the mixing loop has nothing to do, so clearing the MIDI must not depend on
    // it.
    TEST (ProcessorMatrix, EmptiesTheMidiOfAStereoBlockEvenWithoutSamples)
    {
        BrindleAudioProcessor processor;
        juce::AudioBuffer<float> buffer (2, 0);
        auto midi = twoEvents();
        processor.processBlock (buffer, midi);

        EXPECT_EQ (buffer.getNumSamples(), 0);
        EXPECT_TRUE (midi.isEmpty());
    }

    //==============================================================================
    // A coefficient written during a block takes effect from the next sample on. The left
    // channel's second page is unreadable; the fault that the first read of it raises changes
    // m12 and opens the page, so the change lands between two known samples.
    BrindleAudioProcessor* processorToChange = nullptr;
    // A signal handler receives only the signal number, so the test passes it the processor, the
    // page and its size through these globals.
    void* pageToOpen = nullptr;
    size_t pageSize = 0;

    // Returning from the handler repeats the read that faulted. The page must be open by then, or
    // the same read would fault again without end.
    void changeCoefficientOnFault (int)
    {
        processorToChange->m12.store (1.0, std::memory_order_relaxed);
        mprotect (pageToOpen, pageSize, PROT_READ | PROT_WRITE);
    }

    TEST (ProcessorMatrix, ReadsTheCoefficientsAnewForEverySample)
    {
        pageSize = (size_t) sysconf (_SC_PAGESIZE);
        const auto samplesPerPage = (int) (pageSize / sizeof (float));
        // Two pages for each channel: with 4096-byte pages, 1024 samples before the change and
        // 1024 after it.
        const auto numSamples = 2 * samplesPerPage;

        // Protection applies to whole pages, so the samples need page-aligned memory, which `mmap`
        // gives. Pages 0 and 1 hold the left channel, 2 and 3 the right.
        auto* const memory = static_cast<float*> (
            mmap (nullptr, 4 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE (memory, MAP_FAILED);

        float* channels[] = { memory, memory + numSamples };
        std::fill (channels[0], channels[0] + numSamples, 0.0f);
        // With silence on the left, the left output is `m12` * 0.5: 0 while `m12` has the 0 it
        // starts with, and 0.5 once the handler has stored 1. Both fills must come before the page
        // is closed, as they write to it.
        std::fill (channels[1], channels[1] + numSamples, 0.5f);

        BrindleAudioProcessor processor;
        processorToChange = &processor;
        pageToOpen = memory + samplesPerPage;
        ASSERT_EQ (mprotect (pageToOpen, pageSize, PROT_NONE), 0);

        struct sigaction action = {};
        struct sigaction previous = {};
        action.sa_handler = changeCoefficientOnFault;
        sigaction (SIGSEGV, &action, &previous);

        // This constructor refers to the given memory instead of copying it, so `processBlock`
        // itself runs into the closed page.
        juce::AudioBuffer<float> buffer (channels, 2, numSamples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        // Puts the earlier handling back as soon as the block is done, so that a later fault is
        // not taken for the planned one.
        sigaction (SIGSEGV, &previous, nullptr);

        // The compiler may load a sample's coefficients before its input, so the sample that
        // faulted may still see the old value.
        for (int i = 0; i < samplesPerPage; ++i)
            ASSERT_EQ (channels[0][i], 0.0f) << "sample " << i;
        for (int i = samplesPerPage + 1; i < numSamples; ++i)
            ASSERT_EQ (channels[0][i], 0.5f) << "sample " << i;

        munmap (memory, 4 * pageSize);
    }

    //==============================================================================
    TEST (ProcessorIdentity, IsAStereoEffectWithoutMidiProgramsOrTail)
    {
        BrindleAudioProcessor processor;
        EXPECT_EQ (processor.getName(), "Brindle");
        EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
        EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
        EXPECT_FALSE (processor.acceptsMidi());
        EXPECT_FALSE (processor.producesMidi());
        EXPECT_FALSE (processor.isMidiEffect());
        EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
        EXPECT_EQ (processor.getLatencySamples(), 0);
        EXPECT_EQ (processor.getNumPrograms(), 0);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (0), "");
        // The four coefficients are not host parameters, so a host cannot automate them through
        // the parameter list.
        EXPECT_TRUE (processor.getParameters().isEmpty());
        EXPECT_TRUE (processor.hasEditor());
    }

    TEST (ProcessorIdentity, PlaysOnlyStereoToStereo)
    {
        BrindleAudioProcessor processor;
        const auto stereo = juce::AudioChannelSet::stereo();
        const auto single = juce::AudioChannelSet::mono();

        // The first inner list holds the input buses and the second the outputs. Mono is refused
        // on either side, not just when both are mono.
        EXPECT_TRUE (processor.checkBusesLayoutSupported ({ { stereo }, { stereo } }));
        EXPECT_FALSE (processor.checkBusesLayoutSupported ({ { single }, { stereo } }));
        EXPECT_FALSE (processor.checkBusesLayoutSupported ({ { stereo }, { single } }));
    }
} // namespace
