/*
 * Measures a block of stereo audio through the VST2 binding's processReplacing and, as a baseline,
 * through a BrindleAudioProcessor called directly; the gap between the two is the binding's cost.
 * Instances and buffers are set up outside the timed loops. The block length from Arg sizes the
 * buffers and also turns the time into nanoseconds per frame.
 */
#include "bench/BenchHost.h"
#include "bench/NsPerFrame.h"
#include "core/BrindleAudioProcessor.h"
#include "formats/vst2/VstBinding.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    // The host's view: processReplacing with separate input and output buffers.
    void bindingProcessReplacing (benchmark::State& state)
    {
        const auto frames = (int32_t) state.range (0);
        auto& effect = *VstBinding::createInstance (VersionOnlyHost::callback);
        // The value 1 switches the effect on, which a VST2 host does before it sends audio.
        effect.dispatcher (&effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);

        std::vector<float> inL ((size_t) frames, 0.5f), inR ((size_t) frames, -0.25f);
        std::vector<float> outL ((size_t) frames), outR ((size_t) frames);
        float* inputs[] = { inL.data(), inR.data() };
        float* outputs[] = { outL.data(), outR.data() };

        for (auto _ : state)
        {
            effect.processReplacing (&effect, inputs, outputs, frames);
            benchmark::ClobberMemory();
        }

        // effClose is the last call an instance takes, so effect must not be used after it.
        effect.dispatcher (&effect, vst::effClose, 0, 0, nullptr, 0.0f);
        setNsPerFrame (state);
    }

    // The same work without the binding: copy the input, then processBlock in place.
    void directProcessBlock (benchmark::State& state)
    {
        const auto frames = (int) state.range (0);
        BrindleAudioProcessor processor;
        juce::AudioBuffer<float> input (2, frames), output (2, frames);
        input.clear();
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            // The copy is inside the timed loop because processBlock works in place, while the
            // binding is given separate input and output buffers.
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, 0, input, ch, 0, frames);

            processor.processBlock (output, midi);
            benchmark::ClobberMemory();
        }

        setNsPerFrame (state);
    }
} // namespace

BENCHMARK (bindingProcessReplacing)->Arg (64)->Arg (512);
BENCHMARK (directProcessBlock)->Arg (64)->Arg (512);
