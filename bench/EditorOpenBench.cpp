// The editor as a host opens it: its frame window, effEditOpen, effEditIdle until the first paint
// has reached the screen, then effEditClose. Needs an X display (run under xvfb-run).
#include "bench/BenchHost.h"
#include "hosts/VstEditorWindow.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "hosts/IgnoredXErrors.h"

namespace
{
    constexpr auto paintTimeout = std::chrono::seconds (5);

    /** Brindle.so's instances, one for each scale factor the host tells it, made on first use and
        closed before main returns. Closed by the exit handlers instead, the last would take JUCE
        down after the plug-in's own static objects had gone.
    */
    std::map<float, std::unique_ptr<VstInstance>> instances;

    const VstInstance* instanceAt (float scale)
    {
        auto& instance = instances[scale];

        if (instance == nullptr && (instance = BenchHost::createInstance()) != nullptr && scale != 1.0f)
            instance->setEditorScale (scale);

        return instance.get();
    }

    void openPaintAndClose (benchmark::State& state, float scale)
    {
        const auto* const instance = instanceAt (scale);

        if (instance == nullptr)
            return state.SkipWithError ("Brindle.so made no instance");

        for (auto _ : state)
        {
            const VstEditorWindow editor (*instance);

            if (!editor.isOpen())
                return state.SkipWithError (("the editor did not open: " + editor.getOpenError()).c_str());

            if (!editor.idleUntilPainted (paintTimeout))
                return state.SkipWithError ("the editor did not paint on the X display");
        }
    }

    // What the host's own frame window costs, for reading the plug-in's share off the figures above.
    void hostWindowOnly (benchmark::State& state)
    {
        for (auto _ : state)
        {
            const XHostWindow window (324, 140);
            benchmark::DoNotOptimize (window.isOpen());
        }
    }
} // namespace

// The first open in the process pays for what JUCE sets up once: the look-and-feel, fonts, caches.
BENCHMARK_CAPTURE (openPaintAndClose, first, 1.0f)
    ->Name ("firstEditorOpen")
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (openPaintAndClose, later, 1.0f)->Name ("laterEditorOpen")->Unit (benchmark::kMillisecond);
// Four times the pixels to paint and to send to the X server.
BENCHMARK_CAPTURE (openPaintAndClose, atTwice, 2.0f)
    ->Name ("laterEditorOpenAtScale2")
    ->Unit (benchmark::kMillisecond);
BENCHMARK (hostWindowOnly)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    IgnoredXErrors::installIfDisplayed();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    instances.clear();
    benchmark::Shutdown();
}
