// The audio path as each format's host drives the built plug-in: processReplacing of Brindle.so,
// run() of Brindle.lv2 through lilv, IAudioProcessor::process of Brindle.vst3, process of
// Brindle.clap, in one run so that the figures compare.
#include "bench/BenchHost.h"
#include "bench/NsPerFrame.h"
#include "core/BrindleIdentity.h"
#include "hosts/ClapTestHost.h"
#include "hosts/Lv2TestHost.h"
#include "hosts/Vst3TestHost.h"
#include "tests/Lv2Bundle.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int maxBlockLength = 512;

    /** A host's separate stereo input and output buffers of one block. */
    struct StereoBlock
    {
        explicit StereoBlock (benchmark::State& state)
            : frames ((size_t) state.range (0))
        {
        }

        /** The default state passes the input through; anything else measured a broken path. */
        bool passedThrough() const { return outL == inL && outR == inR; }

        size_t frames;
        std::vector<float> inL = std::vector<float> (frames, 0.5f), inR = std::vector<float> (frames, -0.25f);
        std::vector<float> outL = std::vector<float> (frames), outR = std::vector<float> (frames);
        float* inputs[2] = { inL.data(), inR.data() };
        float* outputs[2] = { outL.data(), outR.data() };
    };

    void finish (benchmark::State& state, const StereoBlock& block)
    {
        if (!block.passedThrough())
            state.SkipWithError ("the output is not the input");

        setNsPerFrame (state);
    }

    void vst2ProcessReplacing (benchmark::State& state)
    {
        const auto instance = BenchHost::createInstance();

        if (instance == nullptr)
            return state.SkipWithError ("Brindle.so made no instance");

        instance->resume (sampleRate, maxBlockLength);
        auto& effect = instance->getEffect();
        StereoBlock block (state);

        for (auto _ : state)
        {
            effect.processReplacing (&effect, block.inputs, block.outputs, (int32_t) block.frames);
            benchmark::ClobberMemory();
        }

        instance->suspend();
        finish (state, block);
    }

    // The host connects whatever ports the plug-in has, then reconnects the audio ports each block.
    void lv2Run (benchmark::State& state)
    {
        Lv2Bundle::putOnLv2Path();
        Lv2TestHost host (BrindleIdentity::lv2Uri, sampleRate, maxBlockLength);

        if (!host.isLoaded())
            return state.SkipWithError (host.getError().c_str());

        StereoBlock block (state);

        for (auto _ : state)
        {
            host.process (block.inputs, block.outputs, (uint32_t) block.frames);
            benchmark::ClobberMemory();
        }

        finish (state, block);
    }

    void vst3Process (benchmark::State& state)
    {
        Vst3TestHost host (BRINDLE_VST3_BUNDLE);

        if (!host.isLoaded() || !host.startProcessing (maxBlockLength))
            return state.SkipWithError (host.getError().c_str());

        StereoBlock block (state);

        for (auto _ : state)
        {
            if (!host.processBlock (block.inputs, block.outputs, (int) block.frames))
            {
                state.SkipWithError ("process failed");
                break;
            }

            benchmark::ClobberMemory();
        }

        host.stopProcessing();
        finish (state, block);
    }

    // The host's clap_process of one stereo input and output buffer, made anew each block.
    void clapProcess (benchmark::State& state)
    {
        ClapTestHost host (BRINDLE_CLAP_PLUGIN);

        if (!host.isLoaded() || !host.activate (sampleRate, maxBlockLength) || !host.startProcessing())
            return state.SkipWithError (host.getError().c_str());

        StereoBlock block (state);

        for (auto _ : state)
        {
            if (host.processStereo (block.inputs, block.outputs, (uint32_t) block.frames)
                != CLAP_PROCESS_CONTINUE)
            {
                state.SkipWithError ("process failed");
                break;
            }

            benchmark::ClobberMemory();
        }

        host.stopProcessing();
        host.deactivate();
        finish (state, block);
    }
} // namespace

BENCHMARK (vst2ProcessReplacing)->Arg (32)->Arg (64)->Arg (512);
BENCHMARK (lv2Run)->Arg (32)->Arg (64)->Arg (512);
BENCHMARK (vst3Process)->Arg (32)->Arg (64)->Arg (512);
BENCHMARK (clapProcess)->Arg (32)->Arg (64)->Arg (512);
