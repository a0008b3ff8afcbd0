/*
 * Compares processBlock with a hand-written loop of the same matrix arithmetic, which shows what
 * the processor adds to the bare sums. Both work in place on the same noise and keep one buffer
 * for the whole run, so a block's output is the next block's input.
 */
#include "bench/NsPerFrame.h"
#include "core/BrindleAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    void fillWithNoise (juce::AudioBuffer<float>& buffer)
    {
        // The fixed seed gives both benchmarks the same samples in each run. nextFloat lies in 0
        // to 1, so 0.25 becomes 0.25 * 2 - 1 = -0.5.
        juce::Random random (1);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    }

    void processBlock (benchmark::State& state)
    {
        BrindleAudioProcessor processor;
        processor.m12 = 0.5;
        processor.m21 = -0.25;
        juce::AudioBuffer<float> buffer (2, (int) state.range (0));
        fillWithNoise (buffer);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            processor.processBlock (buffer, midi);
            benchmark::ClobberMemory();
        }

        setNsPerFrame (state);
    }

    // The floor: the same arithmetic with the coefficients held in registers.
    void inlineLoop (benchmark::State& state)
    {
        juce::AudioBuffer<float> buffer (2, (int) state.range (0));
        fillWithNoise (buffer);
        double a = 1.0, b = 0.5, c = -0.25, d = 1.0;
        // Hides the constants from the optimiser, which could otherwise fold the multiplications
        // by 1.0 away.
        benchmark::DoNotOptimize (a);
        benchmark::DoNotOptimize (b);
        benchmark::DoNotOptimize (c);
        benchmark::DoNotOptimize (d);

        for (auto _ : state)
        {
            auto* const left = buffer.getWritePointer (0);
            auto* const right = buffer.getWritePointer (1);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // Both samples are read before either is written, since the right sum needs the
                // old left sample.
                const double l = left[i];
                const double r = right[i];
                left[i] = (float) (a * l + b * r);
                right[i] = (float) (d * r + c * l);
            }

            benchmark::ClobberMemory();
        }

        setNsPerFrame (state);
    }
} // namespace

BENCHMARK (processBlock)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (inlineLoop)->Arg (64)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
