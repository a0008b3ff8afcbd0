// The editor as a host opens it: its frame window, effEditOpen, effEditIdle until the first paint
// has reached the screen, then effEditClose. Needs an X display (run under xvfb-run).
#include "bench/BenchHost.h"
#include "tools/VstEditorWindow.h"

#include <benchmark/benchmark.h>

#include "tools/IgnoredXErrors.h"

namespace
{
    constexpr auto paintTimeout = std::chrono::seconds (5);

    /** Brindle.so and one instance, loaded once for the run as a host keeps them. */
    const VstInstance* loadedInstance()
    {
        static const auto instance = BenchHost::createInstance();
        return instance.get();
    }

    void openPaintAndClose (benchmark::State& state)
    {
        const auto* const instance = loadedInstance();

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
BENCHMARK (openPaintAndClose)->Name ("firstEditorOpen")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (openPaintAndClose)->Name ("laterEditorOpen")->Unit (benchmark::kMillisecond);
BENCHMARK (hostWindowOnly)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    IgnoredXErrors::installIfDisplayed();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
